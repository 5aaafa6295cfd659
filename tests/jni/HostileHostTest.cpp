// The swish binary under --host jvm against hostile hosts (java/hostile/*):
// whatever the host does, the scripted session runs to its end, each failing
// method is logged once however often the game calls it, and no host message
// is lost.
#include "JvmTestSupport.h"

#include "app/SwishProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
// is over in a fraction of a second). A hostile host offers no lockstep
// hooks, and what is checked of it does not depend on when its answers come:
// its runs go unpaced (real-clock pacing would make each last the script's
// 33.5 s). `prefix` goes before the command in the shell line.
HostileRun RunAgainst(const std::string& classPath, const char* frames = nullptr, bool unpaced = true,
                      const std::string& prefix = "") {
    const auto scratch = ScratchFolder();
    const auto trace = scratch / "trace.jsonl";
    HostileRun run;
    std::vector<std::string> args{"--headless", "--seed", "7", "--device-time", "2026-12-23T10:00:00", "--prefs",
                                  (scratch / "prefs.json").string(), "--script", kScript, "--trace", trace.string(),
                                  "--host", "jvm", "--classpath", classPath};
    if (frames) args.insert(args.end(), {"--frames", frames});
    if (unpaced) args.push_back("--unpaced");
    run.result = RunSwish(args, scratch, prefix);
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
    // No VM, no host to answer: the frames are not paced to the real clock.
    for (const auto& e : jvmtest::EventsNamed(events, "log"))
        EXPECT_EQ(e.value("text", "").find("kept in step"), std::string::npos) << e.dump();
}

}  // namespace

namespace {

// One CPU kept busy by a process of its own for as long as the object lives;
// Prefix() pins a shell command line to the same CPU, so that the game and
// its host get half of one core between them.
class BusyCore {
public:
    BusyCore() {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            while (cpu_ < CPU_SETSIZE - 1 && !CPU_ISSET(cpu_, &allowed)) ++cpu_;
        pid_ = fork();
        if (pid_ == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu_, &one);
            sched_setaffinity(0, sizeof one, &one);
            volatile unsigned long spin = 0;
            for (;;) spin = spin + 1;
        }
    }
    ~BusyCore() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;
    bool running() const { return pid_ > 0; }
    std::string Prefix() const { return "taskset -pc " + std::to_string(cpu_) + " $$ >/dev/null && "; }

private:
    int cpu_ = 0;
    pid_t pid_ = -1;
};

// The binary with the reference host: the host offers the lockstep hooks, so
// its clock moves with the game's frames and each frame waits for the answers
// due. The same trace, byte for byte, when the game shares one busy core with
// its host (where, on the host's own clock, the start-up answers came after
// the last frame).
TEST(BinaryReferenceHostTest, TheBinaryPlaysInLockstepWithTheReferenceHost) {
    const HostileRun alone = RunAgainst(SWISH_JAVA_CLASSES, nullptr, false);
    ASSERT_EQ(alone.result.exitCode, 0) << alone.result.err;
    EXPECT_EQ(alone.result.err, "") << "lockstep needs no line";
    EXPECT_TRUE(ErrorLines(alone.trace).empty()) << ::testing::PrintToString(ErrorLines(alone.trace));
    std::vector<std::string> answers;
    for (const auto& e : jvmtest::EventsNamed(alone.trace, "host_msg"))
        answers.push_back(std::to_string(e.value("frame", 0L)) + " " + e.value("method", "") + " " + e.value("arg", ""));
    // The start-up answers reach the first frame; a play's, the frame after it.
    for (const char* answer : {"1 setMaxHp 10", "1 setRefillPeriod 180", "1 hpNumSync 10", "1 hpTimeSync -1"})
        EXPECT_NE(std::find(answers.begin(), answers.end(), answer), answers.end()) << answer;
    EXPECT_GE(CallsOf(alone.trace, "addGamePlayHP"), 2);
    EXPECT_GE(std::count_if(answers.begin(), answers.end(),
                            [](const std::string& a) { return a.find(" hpNumSync 9") != std::string::npos; }),
              1);

    BusyCore busy;
    ASSERT_TRUE(busy.running());
    const HostileRun loaded = RunAgainst(SWISH_JAVA_CLASSES, nullptr, false, busy.Prefix());
    ASSERT_EQ(loaded.result.exitCode, 0) << loaded.result.err;
    ASSERT_EQ(loaded.trace.size(), alone.trace.size());
    for (std::size_t i = 0; i < alone.trace.size(); ++i) ASSERT_EQ(loaded.trace[i], alone.trace[i]) << "event " << i;
}

// A host without the lockstep hooks, on its own clock, announcing itself half
// a second after the game acquires it: the frames follow the real clock, so
// the announcement lands about 15 frames in, as it would in play, and the run
// says so in one line. Unpaced, the run says nothing.
TEST(BinaryUnhookedHostTest, FramesFollowTheRealClockAfterOneLine) {
    const auto scratch = ScratchFolder();
    const auto trace = scratch / "trace.jsonl";
    const std::vector<std::string> args{"--headless", "--frames", "90", "--prefs", (scratch / "prefs.json").string(),
                                        "--trace", trace.string(), "--host", "jvm", "--classpath",
                                        jvmtest::HostileClassPath("late")};
    const SwishResult run = RunSwish(args, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string line = "the host cannot be kept in step with the game";
    ASSERT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(line), run.err.rfind(line)) << run.err;
    EXPECT_NE(run.err.find("frames follow the real clock"), std::string::npos) << run.err;
    long announcedAt = -1;
    for (const auto& e : jvmtest::EventsNamed(jvmtest::ReadTrace(trace.string()), "host_msg"))
        if (e.value("method", "") == "hpNumSync") announcedAt = e.value("frame", 0L);
    // 0.5 s is 15 frames; a loaded machine may deliver it later, never sooner.
    EXPECT_GE(announcedAt, 10) << "the frames outran the host's clock";
    EXPECT_LE(announcedAt, 88) << "the announcement never came";

    const SwishResult unpaced = RunSwish({"--headless", "--frames", "90", "--unpaced", "--prefs",
                                          (scratch / "prefs.json").string(), "--host", "jvm", "--classpath",
                                          jvmtest::HostileClassPath("late")},
                                         scratch);
    ASSERT_EQ(unpaced.exitCode, 0) << unpaced.err;
    EXPECT_EQ(unpaced.err.find(line), std::string::npos) << unpaced.err;
}

}  // namespace
