/*
 * Shows the gem balance and turns earn and spend requests into host calls that are answered later.
 * Earning starts a count-up from the held balance, and SetAmount puts off showing a reported
 * balance while one runs. Spending parks its callback beside a time-out, and ConsumeCallback
 * settles both. The two routine ids tie this together: nonzero means pending, so each routine
 * zeroes its own id at its end.
 */
#include "host/GemManager.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "host/JavaActivity.h"
#include "presentation/FadeInOutEffect.h"

#include <cmath>
#include <cstdlib>

namespace quillfern::core {

namespace {

constexpr float kCountUpSeconds = 0.4f;
constexpr float kSyncPollSeconds = 0.1f;
constexpr float kSpendTimeoutSeconds = 10.0f;

}  // namespace

void GemManager::Awake() { slot_.RegisterUnique(this); }

void GemManager::Start() { UpdateGemPanel(); }

std::string GemManager::FormatN0(double value) {
    const long long rounded = std::llround(value);
    const std::string digits = std::to_string(std::llabs(rounded));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three digits is left: "1230" has 3 left
        // at i = 1 and becomes "1,230".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    // The sign is added last so that it does not count as a digit; -0.4 rounds to 0 and gets none.
    return rounded < 0 ? "-" + out : out;
}

void GemManager::UpdateGemPanel() {
    if (txAmount) txAmount->SetText(std::to_string(amount_));
}

void GemManager::AskForGemFromServer(int n) {
    if (n <= 0) return;
    // An earlier count-up still running is left to finish on its own.
    addingRoutine = StartRoutine(NumberTransition(amount_, n, kCountUpSeconds));
    // Asked once addingRoutine is set, so that SetAmount defers a balance arriving even during
    // this call.
    if (auto* bridge = JavaActivity::Instance()) bridge->AskForGem(n);
}

engine::Routine GemManager::NumberTransition(int originalAmount, int changeAmount, float transitionTime) {
    float elapsed = 0.0f;
    while (elapsed < transitionTime) {
        // Linear in elapsed time: from 100 with a change of 50, the counter shows 125 after 0.2 of
        // 0.4 s.
        const double shown = originalAmount + static_cast<double>(changeAmount) * (elapsed / transitionTime);
        if (txAmount) txAmount->SetText(FormatN0(shown));
        co_await engine::NextFrame{};
        elapsed += ctx().time().deltaTime;
    }
    // The final value is left to the reported balance.
    addingRoutine = 0;
}

void GemManager::SetAmount(int targetAmount) {
    amount_ = targetAmount;
    if (addingRoutine != 0) StartRoutine(SyncWait());
    else UpdateGemPanel();
}

engine::Routine GemManager::SyncWait() {
    while (addingRoutine != 0) co_await engine::WaitSeconds(kSyncPollSeconds);
    // amount_ is read after the wait, so a newer balance reported meanwhile is the one shown.
    UpdateGemPanel();
}

void GemManager::ConsumeGemFromServer(int n, std::function<void()> action) {
    if (n <= 0) return;
    if (waitingPanel) waitingPanel->Show();
    if (action) consumeCallbackEvent.Add(std::move(action));
    // One time-out per waiting request: an older one must not end the newer wait.
    if (waitingRoutine != 0) StopRoutine(waitingRoutine);
    waitingRoutine = StartRoutine(WaitingTimeout());
    // The callback and waitingRoutine are in place first, because ConsumeCallback runs callbacks
    // only while waitingRoutine is nonzero.
    if (auto* bridge = JavaActivity::Instance()) bridge->ConsumeGems(n);
}

engine::Routine GemManager::WaitingTimeout() {
    co_await engine::WaitSeconds(kSpendTimeoutSeconds);
    if (waitingPanel) waitingPanel->Hide();
    // The callbacks stay registered; the next confirmation removes them.
    waitingRoutine = 0;
}

void GemManager::ConsumeCallback() {
    if (waitingRoutine != 0) {
        consumeCallbackEvent.Invoke();
        StopRoutine(waitingRoutine);
        waitingRoutine = 0;
        if (waitingPanel) waitingPanel->Hide();
    }
    consumeCallbackEvent.Clear();
}

}  // namespace quillfern::core
