/*
 * Checks when engine::Log writes to stderr: plain lines wait for a flush, an error or the log's
 * destruction, while sinks get each line as it is written.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(LogTest, NoEchoHoldsNothing) {
    engine::Log log;
    log.SetEcho(false);
    testing::internal::CaptureStderr();
    log.Write("Goal");
    log.Flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
