// The reference Java host answers as the host emulator does: a scripted
// session against it gives the same game-side trace as against the emulator,
// apart from timing, and the host received exactly the calls the game made.
#include "GameSessionRun.h"

#include "engine/HostMessageQueue.h"
#include "engine/Log.h"
#include "engine/jni/HostMessageBridge.h"
#include "engine/jni/JniInterop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string kScript = std::string(SWISH_SOURCE_DIR) + "/tests/jni/data/conformance-session.jsonl";

std::vector<std::string> MethodsOf(const std::vector<nlohmann::json>& events, const std::string& ev) {
    std::vector<std::string> out;
    for (const auto& e : jvmtest::EventsNamed(events, ev)) out.push_back(e.value("method", ""));
    return out;
}

class ReferenceHostConformanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder per process: ctest runs each test of the suite in a process of its own, in parallel.
        const auto scratch = std::filesystem::path(::testing::TempDir()) /
                             ("swish-reference-host-conformance-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        emulator_ = new jvmtest::SessionResult(jvmtest::RunSession(scenes::HostMode::Emulator, kScript, scratch, "emulator"));
        jvm_ = new jvmtest::SessionResult(jvmtest::RunSession(scenes::HostMode::Jvm, kScript, scratch, "jvm"));
        std::filesystem::remove_all(scratch);  // both sessions are in memory now
    }
    static void TearDownTestSuite() {
        delete emulator_;
        delete jvm_;
    }
    static inline jvmtest::SessionResult* emulator_ = nullptr;
    static inline jvmtest::SessionResult* jvm_ = nullptr;
};

TEST_F(ReferenceHostConformanceTest, TheSessionExercisesTheHost) {
    // A session that never reached the host would compare equal trivially.
    const auto calls = MethodsOf(jvm_->trace, "host_call");
    for (const char* method : {"addGamePlayHP", "earnGemFromReward", "showInterstitialAd", "sendFirebaseLogEvent"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), method), calls.end()) << method;
    const auto messages = MethodsOf(jvm_->trace, "host_msg");
    for (const char* method : {"setMaxHp", "hpNumSync", "hpTimeSync", "setGems", "gameResume", "setCountry"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), method), messages.end()) << method;
}

TEST_F(ReferenceHostConformanceTest, GameSideTraceMatchesTheEmulatorApartFromTiming) {
    const auto expected = jvmtest::GameSideStreams(emulator_->trace);
    const auto actual = jvmtest::GameSideStreams(jvm_->trace);
    ASSERT_FALSE(expected.empty());
    for (const auto& [stream, events] : expected) {
        const auto found = actual.find(stream);
        ASSERT_NE(found, actual.end()) << "no " << stream << " events against the reference host";
        EXPECT_EQ(found->second, events) << "stream " << stream;
    }
    for (const auto& [stream, events] : actual)
        EXPECT_TRUE(expected.count(stream)) << "only the reference host run has " << stream << ": " << events.front();
}

TEST_F(ReferenceHostConformanceTest, NoErrorsOnEitherSide) {
    for (const auto* run : {emulator_, jvm_})
        for (const auto& e : jvmtest::EventsNamed(run->trace, "log"))
            EXPECT_NE(e.value("text", "").rfind("error: ", 0), 0u) << e.dump();
}

TEST_F(ReferenceHostConformanceTest, TheHostRecordedEveryCallTheGameMade) {
    std::vector<std::string> made;
    for (const auto& e : jvmtest::EventsNamed(jvm_->trace, "host_call")) {
        const auto& args = e.at("args");
        made.push_back(e.value("method", "") + "(" + (args.empty() ? std::string() : args[0].get<std::string>()) + ")");
    }
    EXPECT_EQ(jvm_->hostCalls, made);
}

}  // namespace

namespace {

// The hpTimeSync the emulator sends for the first play from a full count.
std::string EmulatorRefillAnswer(const std::vector<nlohmann::json>& trace) {
    bool afterPlay = false;
    for (const auto& e : jvmtest::EventsNamed(trace, "host_msg")) {
        if (e.value("method", "") == "hpNumSync" && e.value("arg", "") == "9") afterPlay = true;
        else if (afterPlay && e.value("method", "") == "hpTimeSync") return e.value("arg", "");
    }
    return {};
}

// The lockstep runs above move the host's clock by whole frames, so an
// answer that reads the clock twice looks right there. On its real clock the
// reference host must still answer a play from a full count as the emulator
// does, to the second.
TEST(ReferenceHostRealClockTest, AnswersAPlayFromAFullCountAsTheEmulatorDoes) {
    const auto scratch = std::filesystem::path(::testing::TempDir()) /
                         ("swish-reference-host-real-clock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const auto emulator = jvmtest::RunSession(scenes::HostMode::Emulator, kScript, scratch, "emulator");
    const std::string expected = EmulatorRefillAnswer(emulator.trace);
    ASSERT_FALSE(expected.empty());

    std::string error;
    ASSERT_NE(engine::jni::JavaVirtualMachine::Obtain(jvmtest::ReferenceClassPath(), error), nullptr) << error;
    jvmtest::SetJavaProperty("quillfern.host.clock", "real");
    engine::Log log;
    log.SetEcho(false);
    engine::HostMessageQueue answers;
    JNIEnv* env = engine::jni::JavaVirtualMachine::Env();
    ASSERT_TRUE(engine::jni::HostMessageBridge::Register(env, error)) << error;
    engine::jni::JniInterop java(log, &answers);
    const engine::JavaRef host = java.CallStaticObject(java.NewObject(quillfern::core::JavaConfig::ACTIVITY_PATH),
                                                       quillfern::core::JavaConfig::FUNC_GET_ACTIVITY);
    ASSERT_NE(host, nullptr);
    std::vector<engine::HostMessage> taken;
    for (int play = 0; play < 3; ++play) {
        ASSERT_TRUE(java.CallVoid(host, "awaitIdle", std::nullopt));
        answers.TakeAll(taken);  // the announcement, or the last play's answers
        if (play > 0) {
            ASSERT_TRUE(java.CallVoid(host, "showLuckyRefillHPDialog", std::nullopt));
        }
        ASSERT_TRUE(java.CallVoid(host, "awaitIdle", std::nullopt));
        answers.TakeAll(taken);
        ASSERT_TRUE(java.CallVoid(host, "addGamePlayHP", std::nullopt));
        ASSERT_TRUE(java.CallVoid(host, "awaitIdle", std::nullopt));
        answers.TakeAll(taken);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].method + " " + taken[0].arg, "hpNumSync 9");
        EXPECT_EQ(taken[1].method + " " + taken[1].arg, "hpTimeSync " + expected) << "play " << play;
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
