#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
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
