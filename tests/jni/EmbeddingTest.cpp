// The game as a shared library in a host app's life (swish.testhost.Embedder
// in a java process of its own): messages the host sends before the game
// exists, a flood of them from its own threads, two games one after the
// other in one process, and the app going to the background and back.
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFixedTime = "2026-12-23T10:00:00";

SwishResult Embed(const std::vector<std::string>& steps, const fs::path& scratch) {
    return jvmtest::Embed(steps, scratch, jvmtest::QuietHostClassPath());
}

std::vector<std::string> Create(const std::vector<std::string>& options) {
    return jvmtest::CreateStep({"create"}, options);
}

using jvmtest::HostStartUp;
using jvmtest::Join;

TEST(EmbeddingTest, MessagesSentBeforeCreateReachTheFirstFrameInOrder) {
    const fs::path dir = ScratchFolder();
    const fs::path trace = dir / "trace.jsonl";
    const SwishResult run =
        Embed(Join({HostStartUp(7, 180, "95"),
                    Create({"--seed", "7", "--device-time", kFixedTime, "--prefs", (dir / "prefs.json").string(),
                            "--trace", trace.string()}),
                    {"frames", "3", "finish"}}),
              dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto messages = jvmtest::EventsNamed(jvmtest::ReadTrace(trace.string()), "host_msg");
    std::vector<std::string> got;
    for (const auto& m : messages) {
        EXPECT_EQ(m.value("frame", 0L), 1) << m.dump();
        got.push_back(m.value("method", "") + " " + m.value("arg", ""));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"setMaxHp 10", "setRefillPeriod 180", "hpNumSync 7", "hpTimeSync 95",
                                             "setGems 120", "setCountry US"}));
    fs::remove_all(dir);
}

// Four host threads send 20,000 messages before the game exists: the game
// keeps the first 10,000 in each thread's order and counts the rest.
TEST(EmbeddingTest, AFloodBeforeCreateIsBoundedAndCounted) {
    const fs::path dir = ScratchFolder();
    const fs::path trace = dir / "trace.jsonl";
    constexpr int kThreads = 4, kEach = 5000;
    const SwishResult run = Embed(Join({{"flood", std::to_string(kThreads), std::to_string(kEach)},
                                        Create({"--seed", "7", "--device-time", kFixedTime, "--prefs",
                                                (dir / "prefs.json").string(), "--trace", trace.string()}),
                                        {"frames", "2", "finish"}}),
                                  dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto events = jvmtest::ReadTrace(trace.string());
    std::map<int, int> last;
    long delivered = 0;
    for (const auto& e : jvmtest::EventsNamed(events, "host_msg")) {
        if (e.value("method", "") != "updateGemUI") continue;
        const std::string arg = e.value("arg", "");
        const int thread = std::stoi(arg.substr(0, arg.find(':')));
        const int n = std::stoi(arg.substr(arg.find(':') + 1));
        const auto previous = last.find(thread);
        if (previous != last.end()) {
            ASSERT_GT(n, previous->second) << "thread " << thread;
        }
        last[thread] = n;
        ++delivered;
    }
    const auto dropped = jvmtest::EventsNamed(events, "host_msg_dropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(delivered, 10000);
    EXPECT_EQ(delivered + dropped[0].value("total", 0L), kThreads * kEach);
    fs::remove_all(dir);
}

// A second game in the same process plays exactly as the first: nothing the
// first one's host messages set (double reward, auto refill, pause) leaks in.
TEST(EmbeddingTest, TwoGamesOneAfterTheOtherGiveTheSameTrace) {
    const fs::path dir = ScratchFolder();
    const std::string script = std::string(SWISH_SOURCE_DIR) + "/tests/jni/data/flags-then-end.jsonl";
    std::vector<std::string> steps;
    for (const char* name : {"first", "second"}) {
        steps = Join({steps, HostStartUp(10, 180, "-1"),
                      Create({"--seed", "7", "--device-time", kFixedTime, "--prefs",
                              (dir / (std::string(name) + "-prefs.json")).string(), "--trace",
                              (dir / (std::string(name) + ".jsonl")).string()}),
                      {"script", script, "finish"}});
    }
    const SwishResult run = Embed(steps, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string first = ReadFile(dir / "first.jsonl");
    ASSERT_NE(first.find("\"setDoubleReward\""), std::string::npos);
    jvmtest::ExpectSameLines(first, ReadFile(dir / "second.jsonl"));
    fs::remove_all(dir);
}

// The reference host announces its state at every acquisition of its
// activity: a second game in the process starts from the host's HP (the
// first game's play spent none) and flags as the first one did.
TEST(EmbeddingTest, TheReferenceHostAnnouncesItsStateToEveryGame) {
    const fs::path dir = ScratchFolder();
    std::vector<std::string> steps;
    for (const char* name : {"first", "second"})
        steps = Join({steps,
                      Create({"--seed", "7", "--device-time", kFixedTime, "--prefs",
                              (dir / (std::string(name) + "-prefs.json")).string(), "--trace",
                              (dir / (std::string(name) + ".jsonl")).string()}),
                      {"frames", "2", "sleep", "300", "frames", "2", "finish"}});
    const SwishResult run =
        jvmtest::Embed(steps, dir, std::string(SWISH_JAVA_CLASSES) + ":" + SWISH_JAVA_TESTHOST);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto announced = [&](const char* name) {
        std::vector<std::string> got;
        for (const auto& m : jvmtest::EventsNamed(jvmtest::ReadTrace((dir / name).string()), "host_msg"))
            got.push_back(m.value("method", "") + " " + m.value("arg", ""));
        return got;
    };
    const std::vector<std::string> expected{"setMaxHp 10",         "setRefillPeriod 180", "hpNumSync 10",
                                            "hpTimeSync -1",       "setGems 0",           "setRewardedVideo ",
                                            "clearDoubleReward ",  "setCountry US"};
    EXPECT_EQ(announced("first.jsonl"), expected);
    EXPECT_EQ(announced("second.jsonl"), expected);
}

// On the real clock, with a refill due 2 s after start and one a second after
// that: 3 s in the background are caught up after resume, one HP per frame
// from the first frame on (those due at +2 and +3 s, and the one due within
// the next second, which the countdown counts as due), and no frame runs
// while the app is away.
TEST(EmbeddingTest, RefillsThatFellDueInTheBackgroundAreCaughtUpAfterResume) {
    const fs::path dir = ScratchFolder();
    const fs::path trace = dir / "trace.jsonl";
    const SwishResult run =
        Embed(Join({HostStartUp(4, 1, "2"),
                    Create({"--seed", "7", "--prefs", (dir / "prefs.json").string(), "--trace", trace.string()}),
                    {"frames", "2", "pause", "frames", "5", "sleep", "3000", "resume", "frame", "3.1", "frames", "6",
                     "finish"}}),
              dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const jvmtest::Background b = jvmtest::ReadBackground(jvmtest::ReadTrace(trace.string()));
    const long pausedAt = b.pausedAt, resumedAt = b.resumedAt;
    const auto& counts = b.livesAfterResume;
    ASSERT_EQ(pausedAt, 2);
    EXPECT_EQ(resumedAt, pausedAt) << "a frame ran in the background";
    ASSERT_GE(counts.size(), 3u);
    // On a loaded machine the first refill may come before the pause.
    const int before = b.livesBeforePause >= 0 ? b.livesBeforePause : 4;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].first, resumedAt + 1 + static_cast<long>(i)) << "one refill per frame";
        EXPECT_EQ(counts[i].second, before + 1 + static_cast<int>(i));
    }
    fs::remove_all(dir);
}

}  // namespace
