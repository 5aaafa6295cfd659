#include "engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogTest, EchoIsHeldUntilFlushWhileSinksSeeEachLineAtOnce) {
    std::vector<std::string> seen;
    // Capture starts before the log exists and ends after its destructor, so the last held line is
    // included.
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
    // The log is still alive here, so Error itself must have pushed out the held line.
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
    if (soon) {  // (a machine that stalled past the interval wrote both)
        EXPECT_EQ(early, "MakeBall\n");
    }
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

// A host's own log takes each line with its level and unprefixed text; a
// line it took is not echoed, whatever the echo setting; the other sinks (the
// trace) get every line as before. A host sink that declines leaves the line
// to the echo.
TEST(LogTest, TheHostsLogTakesLinesFromTheEcho) {
    struct Case {
        bool hostTakes;
        engine::Log::Echo echo;
        const char* stderrText;
    };
    const Case cases[] = {
        {true, engine::Log::Echo::Everything, ""},
        {true, engine::Log::Echo::Problems, ""},
        {false, engine::Log::Echo::Problems, "warning: no font\nerror: bad message\n"},
        {false, engine::Log::Echo::Everything, "Goal\nwarning: no font\nerror: bad message\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> host, trace;
        testing::internal::CaptureStderr();
        {
            engine::Log log;
            log.SetEcho(c.echo);
            log.AddSink([&trace](std::string_view line) { trace.emplace_back(line); });
            log.SetHostSink([&](engine::Log::Level level, std::string_view text) {
                host.push_back(std::to_string(static_cast<int>(level)) + " " + std::string(text));
                return c.hostTakes;
            });
            log.Write("Goal");
            log.Warning("no font");
            log.Error("bad message");
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText) << "host takes: " << c.hostTakes;
        EXPECT_EQ(host, (std::vector<std::string>{"0 Goal", "1 no font", "2 bad message"}));
        EXPECT_EQ(trace, (std::vector<std::string>{"Goal", "warning: no font", "error: bad message"}));
    }
}

}  // namespace
