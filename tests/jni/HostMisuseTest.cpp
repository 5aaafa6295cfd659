// What a host app does wrong, or at an awkward moment, in a java process of
// its own (swish.testhost.Embedder): calls back into the game from inside a
// host method the game called, messages sent while a game finishes, frames
// of a time that is no time. None of it may kill the process or lose a
// message without a count.
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFixedTime = "2026-12-23T10:00:00";

std::vector<std::string> Create(const fs::path& dir, const std::string& name) {
    return jvmtest::CreateStep({"create"}, {"--seed", "7", "--device-time", kFixedTime, "--prefs",
                                            (dir / (name + "-prefs.json")).string(), "--trace",
                                            (dir / (name + ".jsonl")).string()});
}

struct Reentry {
    const char* call;  // hostile.reenter
    const char* said;  // on stderr
};

void PrintTo(const Reentry& c, std::ostream* os) { *os << c.call; }

class HostCallingBackTest : public ::testing::TestWithParam<Reentry> {};

// The hostile host makes its call from inside the game's acquisition of the
// activity, in the first frame; the game plays on after it either way.
TEST_P(HostCallingBackTest, IsRefusedOrAllowedAndTheGamePlaysOn) {
    const fs::path dir = ScratchFolder();
    const std::string classPath = std::string(SWISH_JAVA_HOSTILE) + "/reentrant:" + SWISH_JAVA_CLASSES + ":" +
                                  SWISH_JAVA_TESTHOST;
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({Create(dir, "game"),
                       {"hostgame", "frames", "3", "resume", "frames", "3", "send", "setGems", "4242", "frames", "1",
                        "finish"}}),
        dir,
        classPath, std::string("JAVA_TOOL_OPTIONS=-Dhostile.reenter=") + GetParam().call + " ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    bool played = false;  // the message sent at the end reached a frame
    for (const auto& m : jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "host_msg"))
        played = played || m.value("arg", "") == "4242";
    EXPECT_TRUE(played) << "the game stopped playing";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HostCallingBackTest,
    ::testing::Values(Reentry{"frame", "reentrant frame: caught java.lang.IllegalStateException: swish: frame called "
                                       "while the game's frame or script runs"},
                      Reentry{"finish", "reentrant finish: caught java.lang.IllegalStateException: swish: finish "
                                        "called while the game's frame or script runs"},
                      Reentry{"runScript", "reentrant runScript: caught java.lang.IllegalStateException: swish: "
                                           "runScript called while"},
                      Reentry{"pause", "reentrant pause: returned"}, Reentry{"surface", "reentrant surface: returned"},
                      Reentry{"send", "reentrant send: returned"}),
    [](const auto& info) { return std::string(info.param.call); });

long Count(const std::vector<nlohmann::json>& events, const char* ev, const char* method = nullptr) {
    long n = 0;
    for (const auto& e : jvmtest::EventsNamed(events, ev))
        if (!method || e.value("method", "") == method) ++n;
    return n;
}

long Dropped(const std::vector<nlohmann::json>& events) {
    long n = 0;
    for (const auto& e : jvmtest::EventsNamed(events, "host_msg_dropped")) n += e.value("count", 0L);
    return n;
}

// Eight host threads send 160,000 messages while the first game plays its
// last frames and finishes: each one reaches a game or is counted as dropped
// by one, whichever side of the finish it fell on.
TEST(HostMessagesAroundFinish, EveryMessageSentWhileAGameFinishesIsDeliveredOrCounted) {
    const fs::path dir = ScratchFolder();
    constexpr long kThreads = 8, kEach = 20000;
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({Create(dir, "first"),
                       {"frames", "2", "floodstart", std::to_string(kThreads), std::to_string(kEach), "frames", "2",
                        "finish", "floodjoin"},
                       Create(dir, "second"), {"frames", "2", "finish"}}),
        dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto first = jvmtest::ReadTrace((dir / "first.jsonl").string());
    const auto second = jvmtest::ReadTrace((dir / "second.jsonl").string());
    const long delivered = Count(first, "host_msg", "updateGemUI") + Count(second, "host_msg", "updateGemUI");
    EXPECT_EQ(delivered + Dropped(first) + Dropped(second), kThreads * kEach)
        << delivered << " delivered, " << Dropped(first) << " + " << Dropped(second) << " counted as dropped";
}

// A message sent after a game's last frame, before its finish, has no frame
// of that game to reach: it waits for the next game, as one sent after the
// finish does.
TEST(HostMessagesAroundFinish, AMessageSentAfterTheLastFrameReachesTheNextGamesFirstFrame) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({Create(dir, "first"), {"frames", "2", "send", "setGems", "77", "finish"}, Create(dir, "second"),
                       {"frames", "2", "finish"}}),
        dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto second = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "second.jsonl").string()), "host_msg");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].value("method", ""), "setGems");
    EXPECT_EQ(second[0].value("arg", ""), "77");
    EXPECT_EQ(second[0].value("frame", 0L), 1);
}

// A frame of a time that is no time runs as a frame of 0 s, and says so once;
// the game plays on (the message sent after those frames reaches frame 7).
TEST(FrameTime, NaNNegativeAndInfiniteTimesRunAsEmptyFramesWithOneWarning) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({Create(dir, "game"), {"frame", "NaN", "frame", "-1", "frame", "Infinity", "frame", "-Infinity",
                                             "frames", "2", "send", "setGems", "5", "frames", "1", "finish"}}),
        dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string warning = "s is not a frame's time; a time that is not a number >= 0 runs as a frame of 0 s";
    const auto first = run.err.find(warning);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(warning, first + 1), std::string::npos) << "said more than once:\n" << run.err;
    const auto messages = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "host_msg");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value("frame", 0L), 7);
}

}  // namespace
