#pragma once
// The device's local date and time. Real in window and library runs (to the
// system clock's sub-second resolution); virtual in headless runs, where it
// starts at --device-time (or the fixed kFixedHeadlessTime, so that a run
// gives the same trace whenever it is made) and advances with the frames.
// A run given --device-time is virtual in every mode.
#include <chrono>
#include <memory>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual DateTime Now() const = 0;
    // Seconds since the epoch of the local time Now() reports.
    virtual double NowSeconds() const = 0;
    // Called by the main loop after each frame with the frame's game time.
    virtual void Advance(double seconds) { (void)seconds; }
    // Moves the clock on without game time (headless only; a real clock ignores it).
    virtual void Jump(double seconds) { (void)seconds; }
};

// The time a headless run's device clock starts at without --device-time.
inline constexpr DateTime kFixedHeadlessTime{2026, 1, 1, 12, 0, 0};

std::unique_ptr<DeviceClock> MakeRealClock();
// The real clock's reading now (local epoch seconds with a fraction).
double RealLocalNowSeconds();
// kFixedHeadlessTime as local epoch seconds.
double FixedHeadlessEpoch();
std::unique_ptr<DeviceClock> MakeVirtualClock(double startEpochSeconds);
// Parses "2026-12-23T10:00:00" (local time, optional trailing Z or offset
// ignored); false on a malformed text.
bool ParseIso8601(const char* text, double& epochSeconds);
// Saturates outside years 1 to 9999 (not-a-number reads as the earliest).
DateTime ToDateTime(double epochSeconds);
double FromDateTime(const DateTime& dt);

}  // namespace engine
