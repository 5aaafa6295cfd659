#include "exceptscript/CoinManager.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "exceptscript/JavaActivity.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace ExceptScript {

namespace {

// A host balance near the top of the range plus earned coins would wrap;
// the shown number stops at the largest one instead.
int SaturatingSum(std::int64_t sum) { return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)); }

}  // namespace

int CoinManager::Total() const {
    return SaturatingSum(std::int64_t{coinToAsk} + realCoins + coinToHold);
}

void CoinManager::Awake() { slot_.RegisterUnique(this); }

void CoinManager::Start() {
    updateCoinPanel();
    coinToHold = 0;
    coinToAsk = 0;
    timer = 0.0f;
}

void CoinManager::Update() {
    if (!startAsk) return;
    // The timer runs on while nothing waits, so coins earned long after
    // the last request leave on the next frame.
    timer += ctx().time().deltaTime;
    if (timer > kBatchSeconds && coinToAsk >= 1) {
        if (auto* bridge = JavaActivity::Instance()) bridge->queryForCoin(coinToAsk);
        timer = 0.0f;
        coinToHold = coinToAsk;
        coinToAsk = 0;
    }
}

void CoinManager::Show(int value) {
    coinDisplay = value;
    if (txNumCoin) txNumCoin->SetText(std::to_string(value));
}

void CoinManager::updateCoinPanel() { Show(Total()); }

void CoinManager::askForCoinFromServer(int n) {
    startAsk = true;
    coinToAsk = SaturatingSum(std::int64_t{coinToAsk} + n);
    updateCoinPanel();
}

void CoinManager::askForCoinWithAnim(int n) {
    startAsk = true;
    coinToAsk = SaturatingSum(std::int64_t{coinToAsk} + n);
    StopAllRoutines();
    countingUp_ = true;
    StartRoutine(CountUp(coinDisplay));
}

// Aims at the total of each frame, not the one it started with: coins earned
// or confirmed while it runs are in the number it ends on.
engine::Routine CoinManager::CountUp(int from) {
    float elapsed = 0.0f;
    while (elapsed < kCountUpSeconds) {
        const double at = from + (static_cast<double>(Total()) - from) * (elapsed / kCountUpSeconds);
        Show(static_cast<int>(std::ceil(at)));
        co_await engine::NextFrame();
        elapsed += ctx().time().deltaTime;
    }
    countingUp_ = false;
    Show(Total());
}

void CoinManager::setNumCoin(int n) {
    realCoins = n;
    coinToHold = 0;
    // A balance below the shown number waits for the next refresh (the held
    // coins may still be on their way); one above it is news to show now.
    if (!countingUp_ && Total() > coinDisplay) updateCoinPanel();
}

}  // namespace ExceptScript
