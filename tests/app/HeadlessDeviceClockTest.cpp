// Headless runs are reproducible whenever they are made: without
// --device-time the device clock starts at a fixed time, not at "now".
#include "SwishProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// One throw writes the refill time (RECOVER* keys) from the device clock.
constexpr const char* kOneThrow =
    "{\"wait\": 1.5}\n"
    "{\"swipe_ball\": {\"angle\": 90, \"length\": 700, \"seconds\": 0.2}}\n"
    "{\"wait\": 1}\n";

std::string RunWithoutDeviceTime(const fs::path& dir, const std::string& name) {
    const fs::path trace = dir / (name + ".jsonl");
    const SwishResult run = RunSwish({"--headless", "--seed", "3", "--prefs", (dir / (name + "-prefs.json")).string(),
                                      "--script", (dir / "throw.jsonl").string(), "--trace", trace.string()},
                                     dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(trace);
}

TEST(HeadlessDeviceClockTest, TheSameRunASecondLaterGivesTheSameTrace) {
    const fs::path dir = ScratchFolder();
    std::ofstream(dir / "throw.jsonl") << kOneThrow;
    const std::string first = RunWithoutDeviceTime(dir, "first");
    // Past the next whole second of the wall clock, whatever the first run took.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const std::string second = RunWithoutDeviceTime(dir, "second");
    EXPECT_NE(first.find("RECOVERSECOND"), std::string::npos) << "the run never wrote a refill time";
    EXPECT_EQ(first, second);
    fs::remove_all(dir);
}

}  // namespace
