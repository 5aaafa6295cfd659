#include "host/LifeManager.h"

#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "host/JavaActivity.h"
#include "host/PPKeys.h"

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

void LifeManager::Awake() { slot_.RegisterUnique(this); }

double LifeManager::Now() const { return ctx().clock().NowSeconds(); }

std::string LifeManager::FormatCountdown(double seconds) {
    const SpanParts parts = Split(seconds);
    return TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
}

void LifeManager::Update() {
    if (numHp >= maxHp) return;
    const std::int64_t secondsBefore = Split(refillCountdown).seconds;
    refillCountdown = refillTime - Now();
    if (refillCountdown < 1.0) {
        RefillOneHp();
        RefreshPanel();
    } else if (Split(refillCountdown).seconds != secondsBefore) {
        RefreshPanel();
    }
}

void LifeManager::UseOneLife() {
    if (numHp < 1) return;
    if (auto* bridge = JavaActivity::Instance()) bridge->AddGamePlayHp();
}

void LifeManager::AddLife(int n) {
    if (auto* bridge = JavaActivity::Instance()) bridge->EarnHp(n);
}

void LifeManager::RefillOneHp() {
    numHp += 1;
    // The next refill counts from when this one fell due, so time spent in
    // the background is caught up one period per frame.
    if (numHp != maxHp) refillTime += refillPeriod;
    StoreRefillTime();
    ctx().prefs().SetInt(PPKeys::INT_NUM_LIFE, numHp);
    ctx().prefs().Save();
}

void LifeManager::RefreshPanel() {
    if (txNumLife) txNumLife->SetText(std::to_string(numHp));
    const bool below = numHp < maxHp;
    if (below && txCountdown) txCountdown->SetText(FormatCountdown(refillCountdown));
    if (countdownPanel) countdownPanel->SetActive(below);
}

void LifeManager::HpNumSync(int n) {
    numHp = n;
    if (txNumLife) txNumLife->SetText(std::to_string(n));
    ctx().prefs().SetInt(PPKeys::INT_NUM_LIFE, n);
    ctx().prefs().Save();
}

void LifeManager::HpTimeSync(int n) {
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

void LifeManager::SetRefillPeriod(int n) { refillPeriod = n; }

void LifeManager::StoreRefillTime() {
    const engine::DateTime at = engine::ToDateTime(std::floor(refillTime));
    auto& prefs = ctx().prefs();
    prefs.SetInt(PPKeys::INT_RECOVER_YEAR, at.year);
    prefs.SetInt(PPKeys::INT_RECOVER_MONTH, at.month);
    prefs.SetInt(PPKeys::INT_RECOVER_DAY, at.day);
    prefs.SetInt(PPKeys::INT_RECOVER_HOUR, at.hour);
    prefs.SetInt(PPKeys::INT_RECOVER_MINUTE, at.minute);
    prefs.SetInt(PPKeys::INT_RECOVER_SECOND, at.second);
}

}  // namespace quillfern::core
