#include "engine/DeviceClock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

using namespace std::chrono;

// Local wall time expressed as seconds since the epoch, as if local were UTC,
// to the clock's own resolution: the zone offset is taken for the whole
// second and the fraction added, so a refill falls due when it should, not up
// to a second late.
double LocalEpochNow() {
    const auto now = system_clock::now();
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    const DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec};
    return FromDateTime(dt) + duration<double>(now - whole).count();
}

class RealClock final : public DeviceClock {
public:
    // The time zone is read now, at start-up, not by the first frame that
    // asks for the time (localtime_r reads it on first use only).
    RealClock() { tzset(); }
    DateTime Now() const override { return ToDateTime(LocalEpochNow()); }
    double NowSeconds() const override { return LocalEpochNow(); }
};

class VirtualClock final : public DeviceClock {
public:
    explicit VirtualClock(double start) : start_(start) {}
    DateTime Now() const override { return ToDateTime(NowSeconds()); }
    double NowSeconds() const override { return start_ + elapsed_; }
    void Advance(double seconds) override { if (seconds > 0) elapsed_ += seconds; }
    void Jump(double seconds) override {
        if (std::isfinite(seconds)) elapsed_ += seconds;
    }

private:
    // Kept apart: small frame times added to a large epoch would lose precision.
    double start_;
    double elapsed_ = 0.0;
};

// Reads exactly `n` digits.
bool Digits(const char*& p, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; ++i, ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        out = out * 10 + (*p - '0');
    }
    return true;
}

bool Expect(const char*& p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

}  // namespace

std::unique_ptr<DeviceClock> MakeRealClock() { return std::make_unique<RealClock>(); }

double RealLocalNowSeconds() { return LocalEpochNow(); }

double FixedHeadlessEpoch() { return FromDateTime(kFixedHeadlessTime); }

std::unique_ptr<DeviceClock> MakeVirtualClock(double startEpochSeconds) {
    return std::make_unique<VirtualClock>(startEpochSeconds);
}

bool ParseIso8601(const char* text, double& epochSeconds) {
    if (!text) return false;
    const char* p = text;
    DateTime dt;
    if (!Digits(p, 4, dt.year) || !Expect(p, '-') || !Digits(p, 2, dt.month) || !Expect(p, '-') ||
        !Digits(p, 2, dt.day))
        return false;
    if (*p == 'T' || *p == 't' || *p == ' ') {
        ++p;
        if (!Digits(p, 2, dt.hour) || !Expect(p, ':') || !Digits(p, 2, dt.minute)) return false;
        if (*p == ':') {
            ++p;
            if (!Digits(p, 2, dt.second)) return false;
            if (*p == '.' || *p == ',') {  // fractions of a second are dropped
                ++p;
                if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
                while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
            }
        }
        // The device's local time is what is wanted: a zone suffix is accepted and ignored.
        if (*p == 'Z' || *p == 'z') {
            ++p;
        } else if (*p == '+' || *p == '-') {
            ++p;
            int hh = 0, mm = 0;
            if (!Digits(p, 2, hh)) return false;
            if (*p == ':') ++p;
            if (*p && !Digits(p, 2, mm)) return false;
            if (hh > 23 || mm > 59) return false;
        }
    }
    if (*p != '\0') return false;
    const year_month_day ymd{year{dt.year}, month{static_cast<unsigned>(dt.month)},
                             day{static_cast<unsigned>(dt.day)}};
    if (!ymd.ok() || dt.hour > 23 || dt.minute > 59 || dt.second > 59) return false;
    epochSeconds = FromDateTime(dt);
    return true;
}

DateTime ToDateTime(double epochSeconds) {
    // Dates saturate at the first and the last second of years 1 to 9999, so
    // a clock jumped absurdly far still reads as a date; not-a-number reads
    // as the earliest.
    constexpr double kFirst = -62135596800.0;  // 0001-01-01T00:00:00
    constexpr double kLast = 253402300799.0;   // 9999-12-31T23:59:59
    if (!(epochSeconds >= kFirst)) epochSeconds = kFirst;
    if (epochSeconds > kLast) epochSeconds = kLast;
    // A microsecond of slack absorbs float frame times summing a hair short of a second.
    const auto total = static_cast<long long>(std::min(std::floor(epochSeconds + 1e-6), kLast));
    const sys_days days{std::chrono::days{total >= 0 ? total / 86400 : (total - 86399) / 86400}};
    long long rest = total - static_cast<long long>(days.time_since_epoch().count()) * 86400;
    const year_month_day ymd{days};
    DateTime dt;
    dt.year = static_cast<int>(ymd.year());
    dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest / 60 % 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

double FromDateTime(const DateTime& dt) {
    const sys_days days{year_month_day{year{dt.year}, month{static_cast<unsigned>(dt.month)},
                                       day{static_cast<unsigned>(dt.day)}}};
    return static_cast<double>(days.time_since_epoch().count()) * 86400.0 + dt.hour * 3600.0 +
           dt.minute * 60.0 + dt.second;
}

}  // namespace engine
