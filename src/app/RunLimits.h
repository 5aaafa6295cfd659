#pragma once
// The largest values a run accepts from the command line and from a script.
// Past them a run would go on for months of game time, or reach numbers the
// frame counts and the clock arithmetic cannot hold; they are refused with one
// line and exit code 2 before the first frame. README.md and
// docs/scenario-format.md list them.
#include <cstddef>

namespace app {

struct RunLimits {
    // --seconds, --screenshot-at, "wait", and the "seconds" and "hold" of a swipe (about 116 days).
    static constexpr double kMaxGameSeconds = 1e7;
    // --frames and "frames": 10^7 seconds at the court's 30 frames per second.
    static constexpr long kMaxFrames = 300'000'000;
    // One "device_clock" jump (about 317 years).
    static constexpr double kMaxClockJumpSeconds = 1e10;
    // Screen coordinates, swipe lengths and angles, in pixels or degrees.
    static constexpr double kMaxMagnitude = 1e6;
    // One script line, in bytes, line break excluded.
    static constexpr std::size_t kMaxLineBytes = 1 << 20;
    // The method, "arg" and "to" of a "host" line, in bytes once decoded.
    static constexpr std::size_t kMaxHostTextBytes = 1 << 16;
};

}  // namespace app
