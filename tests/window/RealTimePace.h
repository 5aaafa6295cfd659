#pragma once
// Frames at the pace of a real sound device, for tests that listen to what
// SDL's disk driver wrote: the device plays in real time from the moment it
// opened, so a frame of game time waits for the same span of the clock, and
// Now() says where the device is in its stream. Main thread only.
#include "engine/Engine.h"

#include <chrono>
#include <cstddef>
#include <thread>

class RealTimePace {
public:
    using Clock = std::chrono::steady_clock;

    // Call as the device opens.
    void Start() { opened_ = Clock::now(); }
    // Samples at `rate` since Start.
    std::size_t Now(int rate) const {
        return static_cast<std::size_t>(std::chrono::duration<double>(Clock::now() - opened_).count() * rate);
    }
    // `seconds` of frames, each `frame()` (one engine frame) followed by a
    // wait until its time is due.
    template <class Frame>
    void Run(const engine::Engine& engine, double seconds, Frame frame) const {
        const auto step = std::chrono::duration<double>(engine.FixedFrameTime());
        auto next = Clock::now();
        for (int i = 0; i < static_cast<int>(seconds / step.count()); ++i) {
            frame();
            next += std::chrono::duration_cast<Clock::duration>(step);
            std::this_thread::sleep_until(next);
        }
    }

private:
    Clock::time_point opened_ = Clock::now();
};
