#include "engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogTest, EchoIsHeldUntilFlushWhileSinksSeeEachLineAtOnce) {
    std::vector<std::string> seen;
    testing::internal::CaptureStderr();
    {
        engine::Log log;
        log.AddSink([&seen](std::string_view line) { seen.emplace_back(line); });
        log.Write("Generate ball");
        log.Write("Goal");
        EXPECT_EQ(seen.size(), 2u);
        log.Flush();
        log.Write("Miss");
    }  // whatever is held goes out when the log goes
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Generate ball\nGoal\nMiss\n");
}

TEST(LogTest, ErrorsAreEchoedAtOnceAfterWhatWasHeld) {
    engine::Log log;
    testing::internal::CaptureStderr();
    log.Write("Board");
    log.Error("bad host message");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Board\nerror: bad host message\n");
}

// The frame loop asks at every frame's end: a line after a quiet spell goes
// out with its frame, lines close behind a write wait for the interval.
TEST(LogTest, FramesWriteTheEchoAtMostOncePerInterval) {
    using Clock = std::chrono::steady_clock;
    engine::Log log;
    testing::internal::CaptureStderr();
    log.Write("MakeBall");
    log.FlushIfDue();  // nothing written yet: due at once
    const auto written = Clock::now();
    log.Write("Goal");
    log.FlushIfDue();
    const bool soon = Clock::now() - written < std::chrono::milliseconds(engine::Log::kFlushIntervalMs);
    const std::string early = testing::internal::GetCapturedStderr();
    if (soon) EXPECT_EQ(early, "MakeBall\n");  // (a machine that stalled past the interval wrote both)
    testing::internal::CaptureStderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(engine::Log::kFlushIntervalMs + 5));
    log.FlushIfDue();
    EXPECT_EQ(early + testing::internal::GetCapturedStderr(), "MakeBall\nGoal\n");
}

TEST(LogTest, HeldTextPastItsCapIsWrittenAtOnce) {
    engine::Log log;
    testing::internal::CaptureStderr();
    log.Write("first");
    log.FlushIfDue();
    const std::string line(1000, 'x');
    std::size_t held = 0;
    while (held < engine::Log::kMaxHeld) {
        log.Write(line);
        held += line.size() + 1;
    }
    log.FlushIfDue();
    EXPECT_EQ(testing::internal::GetCapturedStderr().size(), 6 + held);
}

TEST(LogTest, NoEchoHoldsNothing) {
    engine::Log log;
    log.SetEcho(false);
    testing::internal::CaptureStderr();
    log.Write("Goal");
    log.Flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
