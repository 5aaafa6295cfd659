// The reference Java host answers as the host emulator does: a scripted
// session against it gives the same game-side trace as against the emulator,
// apart from timing, and the host received exactly the calls the game made.
#include "GameSessionRun.h"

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
