#include "host/LivesMirror.h"

#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quillfern::core {

namespace {

// A span split as a clock would show it: whole minutes and seconds within
// the hour, truncated towards zero, so negative spans give negative parts.
struct SpanParts {
    std::int64_t minutes;
    std::int64_t seconds;
};

SpanParts Split(double spanSeconds) {
    // A device clock jumped by years gives spans past what milliseconds in 64
    // bits hold: saturate (about 31 million years either way), which keeps
    // the minutes and seconds well defined.
    constexpr double kMaxSpan = 1e15;
    if (std::isnan(spanSeconds)) spanSeconds = 0.0;
    spanSeconds = std::clamp(spanSeconds, -kMaxSpan, kMaxSpan);
    const auto ms = static_cast<std::int64_t>(std::trunc(spanSeconds * 1000.0));
    return {(ms / 60000) % 60, (ms / 1000) % 60};
}

// At least two digits, a minus sign in front of negatives ("05", "-05").
std::string TwoDigits(std::int64_t v) {
    std::string digits = std::to_string(std::llabs(v));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return v < 0 ? "-" + digits : digits;
}

}  // namespace

double LivesMirror::Now() const { return ctx().clock().NowSeconds(); }

double& LivesMirror::Period() const { return refillPeriod_->In(ctx().locals()); }

std::string LivesMirror::FormatCountdown(double seconds) {
    const SpanParts parts = Split(seconds);
    return TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
}

void LivesMirror::Update() {
    if (numHp >= maxHp) return;
    const std::int64_t secondsBefore = Split(refillCountdown).seconds;
    refillCountdown = refillTime - Now();
    if (refillCountdown < 1.0) {
        RefillOne();
        RefreshPanel();
    } else if (Split(refillCountdown).seconds != secondsBefore) {
        RefreshPanel();
    }
}

void LivesMirror::UseOne() {
    if (numHp < 1) return;
    SpendOneHpOnHost();
}

void LivesMirror::RefillOne() {
    numHp += 1;
    // The next refill counts from when this one fell due, so time spent in
    // the background is caught up one period per frame.
    if (numHp != maxHp) refillTime += Period();
    StoreRefillTime();
    ctx().prefs().SetInt(keys_.numLife, numHp);
    ctx().prefs().Save();
}

void LivesMirror::RefreshPanel() {
    if (txNumLife) txNumLife->SetText(std::to_string(numHp));
    const bool below = numHp < maxHp;
    if (below && txCountdown) txCountdown->SetText(FormatCountdown(refillCountdown));
    if (countdownPanel) countdownPanel->SetActive(below);
}

void LivesMirror::SyncCount(int n) {
    numHp = n;
    if (txNumLife) txNumLife->SetText(std::to_string(n));
    ctx().prefs().SetInt(keys_.numLife, n);
    ctx().prefs().Save();
}

void LivesMirror::SyncTime(int n) {
    if (n < 0) {
        if (countdownPanel) countdownPanel->SetActive(false);
        return;
    }
    refillCountdown = n;
    refillTime = Now() + n;
    if (txCountdown) txCountdown->SetText(FormatCountdown(refillCountdown));
    if (countdownPanel) countdownPanel->SetActive(true);
    StoreRefillTime();
    ctx().prefs().Save();
}

void LivesMirror::StoreRefillTime() {
    const engine::DateTime at = engine::ToDateTime(std::floor(refillTime));
    auto& prefs = ctx().prefs();
    prefs.SetInt(keys_.year, at.year);
    prefs.SetInt(keys_.month, at.month);
    prefs.SetInt(keys_.day, at.day);
    prefs.SetInt(keys_.hour, at.hour);
    prefs.SetInt(keys_.minute, at.minute);
    prefs.SetInt(keys_.second, at.second);
}

}  // namespace quillfern::core
