// The swish binary under --host jvm against hostile hosts (java/hostile/*):
// whatever the host does, the scripted session runs to its end, each failing
// method is logged once however often the game calls it, and no host message
// is lost.
#include "JvmTestSupport.h"

#include "app/SwishProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kScript = std::string(SWISH_SOURCE_DIR) + "/tests/jni/data/conformance-session.jsonl";
// The script runs 33.5 s of game time at 30 frames a second.
constexpr long kLastFrameAtLeast = 1000;

struct HostileRun {
    SwishResult result;
    std::vector<nlohmann::json> trace;
};

// `frames`, when given, keeps the run going after the script (a headless run
// is over in a fraction of a second).
HostileRun RunAgainst(const std::string& classPath, const char* frames = nullptr) {
    const auto scratch = ScratchFolder();
    const auto trace = scratch / "trace.jsonl";
    HostileRun run;
    std::vector<std::string> args{"--headless", "--seed", "7", "--device-time", "2026-12-23T10:00:00", "--prefs",
                                  (scratch / "prefs.json").string(), "--script", kScript, "--trace", trace.string(),
                                  "--host", "jvm", "--classpath", classPath};
    if (frames) args.insert(args.end(), {"--frames", frames});
    run.result = RunSwish(args, scratch);
    run.trace = jvmtest::ReadTrace(trace.string());
    return run;
}

std::vector<std::string> ErrorLines(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (const auto& e : jvmtest::EventsNamed(trace, "log")) {
        const std::string text = e.value("text", "");
        if (text.rfind("error: ", 0) == 0) out.push_back(text);
    }
    return out;
}

long CallsOf(const std::vector<nlohmann::json>& trace, const std::string& method) {
    const auto calls = jvmtest::EventsNamed(trace, "host_call");
    return std::count_if(calls.begin(), calls.end(), [&](const auto& e) { return e.value("method", "") == method; });
}

struct HostileCase {
    const char* name;
    const char* folder;  // under java/hostile; empty: a class path with no classes at all
    std::vector<std::string> logged;         // each in exactly one error line
    std::vector<std::string> calledRepeatedly;  // methods the game still called more than once
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileHostTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHostTest, TheSessionRunsToItsEndWithOneLinePerFailingMethod) {
    const HostileCase& c = GetParam();
    std::string classPath;
    if (*c.folder) {
        classPath = jvmtest::HostileClassPath(c.folder);
    } else {
        classPath = (ScratchFolder() / "no-classes").string();
        std::filesystem::create_directories(classPath);
    }
    const HostileRun run = RunAgainst(classPath);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_GE(run.trace.back().value("frame", 0L), kLastFrameAtLeast);

    const auto errors = ErrorLines(run.trace);
    const std::set<std::string> distinct(errors.begin(), errors.end());
    EXPECT_EQ(distinct.size(), errors.size()) << "an error line repeats: " << ::testing::PrintToString(errors);
    for (const auto& text : c.logged) {
        const auto n = std::count_if(errors.begin(), errors.end(),
                                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
        EXPECT_EQ(n, 1) << text << " in " << ::testing::PrintToString(errors);
    }
    EXPECT_EQ(errors.size(), c.logged.size()) << ::testing::PrintToString(errors);
    for (const auto& method : c.calledRepeatedly) EXPECT_GE(CallsOf(run.trace, method), 2) << method;
}

const std::string kActivity = "app.quillfern.portal.sdk.MainPageV4Activity";

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostileHostTest,
    ::testing::Values(
        HostileCase{"EveryMethodThrows",
                    "throwing",
                    {kActivity + ".addGamePlayHP() threw java.lang.IllegalStateException: addGamePlayHP is broken",
                     kActivity + ".earnGemFromReward(String) threw java.lang.IllegalStateException",
                     kActivity + ".sendFirebaseLogEvent(String) threw java.lang.NullPointerException",
                     kActivity + ".showInterstitialAd() threw java.lang.IllegalStateException"},
                    {"addGamePlayHP", "earnGemFromReward", "showInterstitialAd", "sendFirebaseLogEvent"}},
        HostileCase{"NoProtocolMethods",
                    "missing",
                    {"no method void " + kActivity + ".addGamePlayHP()",
                     "no method void " + kActivity + ".earnGemFromReward(String)",
                     "no method void " + kActivity + ".sendFirebaseLogEvent(String)",
                     "no method void " + kActivity + ".showInterstitialAd()"},
                    {"addGamePlayHP", "earnGemFromReward", "showInterstitialAd"}},
        HostileCase{"NoStaticGetter",
                    "nogetter",
                    {kActivity + " has no public static getmForOrvaneActitviy()", "host activity not acquired"},
                    {}},
        HostileCase{"GetterThrows",
                    "getterthrows",
                    {kActivity + ".getmForOrvaneActitviy threw java.lang.IllegalStateException: the activity is not running",
                     "host activity not acquired"},
                    {}},
        HostileCase{"NoClassesAtAll",
                    "",
                    {"class " + kActivity + " not found", "swish/platform/HostMessages not found",
                     "host activity not acquired"},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The throwing host sends gameResume from inside showInterstitialAd and then
// throws: it has let the game go on once, so the game resumes once, not a
// second time for the exception, and each judged shot places one next ball.
TEST(HostileResumeThenThrowTest, TheGameResumesOncePerInterstitial) {
    const HostileRun run = RunAgainst(jvmtest::HostileClassPath("throwing"));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const long interstitials = CallsOf(run.trace, "showInterstitialAd");
    ASSERT_GE(interstitials, 2);
    EXPECT_EQ(CallsOf(run.trace, "addGamePlayHP"), 4) << "every swipe of the script throws";
    long placed = 0, judged = 0;
    for (const auto& e : jvmtest::EventsNamed(run.trace, "log")) {
        const std::string text = e.value("text", "");
        EXPECT_NE(text, "NULLBALL");
        if (text == "MakeBall" || text == "Respawnball") ++placed;
        if (text == "Goal" || text == "Miss") ++judged;
    }
    EXPECT_EQ(placed, judged) << "one next ball per judged shot";
}

TEST(HostileFloodTest, MessagesFromManyJavaThreadsDuringFramesAllArriveInEachThreadsOrder) {
    // The senders run while the game runs frames, however quickly it gets through them.
    const HostileRun run = RunAgainst(jvmtest::HostileClassPath("flood"), "30000");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    constexpr int kThreads = 8;     // MainPageV4Activity.THREADS of the flood host
    constexpr int kMessages = 500;  // MainPageV4Activity.MESSAGES
    std::map<int, int> next;
    for (const auto& e : jvmtest::EventsNamed(run.trace, "host_msg")) {
        if (e.value("method", "") != "updateGemUI") continue;
        const std::string arg = e.value("arg", "");
        const auto colon = arg.find(':');
        ASSERT_NE(colon, std::string::npos) << arg;
        const int thread = std::stoi(arg.substr(0, colon));
        ASSERT_EQ(std::stoi(arg.substr(colon + 1)), next[thread]) << "thread " << thread;
        ++next[thread];
    }
    ASSERT_EQ(next.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [thread, count] : next) EXPECT_EQ(count, kMessages) << "thread " << thread;
    EXPECT_GE(run.trace.back().value("frame", 0L), kLastFrameAtLeast);
}

}  // namespace

namespace {

TEST(FailedJvmStartTest, TheGameRunsOnWithoutTheHostAppAfterOneLine) {
    const auto scratch = ScratchFolder();
    const auto trace = scratch / "trace.jsonl";
    std::string command = "JAVA_HOME=" + ShellQuote((scratch / "no-jdk").string()) + " " + ShellQuote(SWISH_BINARY);
    for (const std::string& a : {std::string("--headless"), std::string("--script"), kScript, std::string("--trace"),
                                 trace.string(), std::string("--prefs"), (scratch / "prefs.json").string(),
                                 std::string("--host"), std::string("jvm")})
        command += " " + ShellQuote(a);
    command += " </dev/null >/dev/null 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto events = jvmtest::ReadTrace(trace.string());
    ASSERT_FALSE(events.empty());
    EXPECT_GE(events.back().value("frame", 0L), kLastFrameAtLeast);
    const auto errors = ErrorLines(events);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no-jdk holds no lib/server/libjvm.so; the game runs without the host app"),
              std::string::npos)
        << errors[0];
    const std::set<std::string> distinct(errors.begin(), errors.end());
    EXPECT_EQ(distinct.size(), errors.size()) << ::testing::PrintToString(errors);
}

}  // namespace

namespace {

// The binary with the reference host on its real clock: answers come at
// moments of the host's choosing, so only what arrives by the end is checked.
// The outcome depends on the machine's load (the headless game can outrun the
// host's wall-clock answers and find no ball to throw), so it runs on request:
// SWISH_REAL_CLOCK_TESTS=1. The lockstep sessions check the exchange in CI.
TEST(BinaryReferenceHostTest, TheBinaryPlaysAgainstTheReferenceHost) {
    if (!std::getenv("SWISH_REAL_CLOCK_TESTS")) GTEST_SKIP() << "wall-clock run; set SWISH_REAL_CLOCK_TESTS=1";
    const HostileRun run = RunAgainst(SWISH_JAVA_CLASSES);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_TRUE(ErrorLines(run.trace).empty()) << ::testing::PrintToString(ErrorLines(run.trace));
    std::vector<std::string> answers;
    for (const auto& e : jvmtest::EventsNamed(run.trace, "host_msg"))
        answers.push_back(e.value("method", "") + " " + e.value("arg", ""));
    for (const char* answer : {"setMaxHp 10", "setRefillPeriod 180", "hpNumSync 10", "hpTimeSync -1", "hpNumSync 9"})
        EXPECT_NE(std::find(answers.begin(), answers.end(), answer), answers.end()) << answer;
    EXPECT_GE(CallsOf(run.trace, "addGamePlayHP"), 2);
}

}  // namespace
