// The ExceptScript session with the reference Java host behind the game:
// the framework's bridge acquires the host's activity object through the
// JVM, and, the framework being stand-alone, none of its operations reaches
// the host (the host's call log holds exactly the court's calls), while its
// own emulator answers it as in the run without a JVM.
#include "GameSessionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string kScript = std::string(SWISH_SOURCE_DIR) + "/scripts/scenarios/exceptscript-session.jsonl";

void WithFramework(app::AppOptions& o) {
    o.seed = 3;
    o.game.variant = scenes::Variant::ResultPanel;
    o.game.framework = scenes::Framework::ExceptScript;
}

bool FromFramework(const nlohmann::json& call) { return call.value("op", "").rfind("ExceptScript.", 0) == 0; }

// What reached the framework's receiver, as "method(arg)".
std::vector<std::string> FrameworkMessages(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (const auto& e : jvmtest::EventsNamed(trace, "host_msg"))
        if (e.value("to", "") == "ExceptScriptReceiver") out.push_back(e.value("method", "") + "(" + e.value("arg", "") + ")");
    return out;
}

class ExceptScriptJvmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto scratch =
            std::filesystem::path(::testing::TempDir()) / ("swish-exceptscript-jvm-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        emulator_ = new jvmtest::SessionResult(
            jvmtest::RunSession(scenes::HostMode::Emulator, kScript, scratch, "emulator", WithFramework));
        jvm_ = new jvmtest::SessionResult(jvmtest::RunSession(scenes::HostMode::Jvm, kScript, scratch, "jvm", WithFramework));
        std::filesystem::remove_all(scratch);
    }
    static void TearDownTestSuite() {
        delete emulator_;
        delete jvm_;
    }
    static inline jvmtest::SessionResult* emulator_ = nullptr;
    static inline jvmtest::SessionResult* jvm_ = nullptr;
};

TEST_F(ExceptScriptJvmTest, TheBridgeAcquiresTheActivityThroughTheJvm) {
    const auto acquired = jvmtest::EventsNamed(jvm_->trace, "host_activity");
    ASSERT_EQ(acquired.size(), 1u);
    EXPECT_TRUE(acquired[0].value("acquired", false));
    const auto without = jvmtest::EventsNamed(emulator_->trace, "host_activity");
    ASSERT_EQ(without.size(), 1u);
    EXPECT_FALSE(without[0].value("acquired", true));
}

TEST_F(ExceptScriptJvmTest, NoCallOfTheFrameworkReachesTheHost) {
    std::vector<std::string> court;
    long framework = 0;
    for (const auto& e : jvmtest::EventsNamed(jvm_->trace, "host_call")) {
        if (FromFramework(e)) {
            ++framework;
            continue;
        }
        const auto& args = e.at("args");
        court.push_back(e.value("method", "") + "(" + (args.empty() ? std::string() : args[0].get<std::string>()) + ")");
    }
    EXPECT_EQ(framework, 6) << "three coin batches, an advert, a video and an HP";
    ASSERT_FALSE(court.empty());
    EXPECT_EQ(jvm_->hostCalls, court);
}

TEST_F(ExceptScriptJvmTest, TheFrameworksEmulatorAnswersAsWithoutTheJvm) {
    const auto expected = FrameworkMessages(emulator_->trace);
    ASSERT_EQ(expected.size(), 15u) << "eight at start-up and seven answers";
    EXPECT_EQ(FrameworkMessages(jvm_->trace), expected);
}

TEST_F(ExceptScriptJvmTest, NoErrors) {
    for (const auto* run : {emulator_, jvm_})
        for (const auto& e : jvmtest::EventsNamed(run->trace, "log"))
            EXPECT_NE(e.value("text", "").rfind("error: ", 0), 0u) << e.dump();
}

// A host app that addresses the framework: the reference host sends its
// launch messages to "ExceptScriptReceiver" from its own worker thread
// (HostMessages.send), and they reach the framework a frame later, after its
// emulator's. A suite of its own: the host reads its receiver once per
// process, and each test runs in a process of its own.
class ExceptScriptJvmReceiverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto scratch = std::filesystem::path(::testing::TempDir()) /
                             ("swish-exceptscript-jvm-receiver-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        const auto script = scratch / "short.jsonl";
        std::ofstream(script) << "{\"wait\": 0.5}\n";
        run_ = new jvmtest::SessionResult(jvmtest::RunSession(scenes::HostMode::Jvm, script.string(), scratch, "jvm",
                                                              WithFramework,
                                                              {{"quillfern.host.receiver", "ExceptScriptReceiver"}}));
        std::filesystem::remove_all(scratch);
    }
    static void TearDownTestSuite() { delete run_; }
    static inline jvmtest::SessionResult* run_ = nullptr;
};

TEST_F(ExceptScriptJvmReceiverTest, TheHostsMessagesFromItsOwnThreadReachTheFramework) {
    // The emulator's start-up ends with setTestGroup; with no button pressed,
    // everything after it came from the host.
    const auto all = FrameworkMessages(run_->trace);
    const auto last = std::find(all.begin(), all.end(), "setTestGroup(1)");
    ASSERT_NE(last, all.end());
    const std::vector<std::string> fromHost(last + 1, all.end());
    for (const char* m : {"setMaxHp(10)", "hpNumSync(10)", "setGems(0)", "setCountry(US)"})
        EXPECT_NE(std::find(fromHost.begin(), fromHost.end(), m), fromHost.end()) << m;
    // The host's US follows the emulator's JP: the English-only badge shows at the end.
    bool usShown = false;
    for (const auto& e : jvmtest::EventsNamed(run_->trace, "active"))
        if (e.value("object", "") == "UsOnlyBadge") usShown = e.value("value", false);
    EXPECT_TRUE(usShown);
    for (const auto& e : jvmtest::EventsNamed(run_->trace, "log"))
        EXPECT_NE(e.value("text", "").rfind("error: ", 0), 0u) << e.dump();
}

}  // namespace
