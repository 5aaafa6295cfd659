#include "presentation/FadeInOutEffect.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace {

// Canvas-group alpha lives in [0, 1]: a step past either end stops there, and
// a step that lands within rounding of an end is that end, so five steps of
// 0.2 take a panel from 0 to 1 and back without a sixth, invisible one.
float StepAlpha(float alpha, float delta) {
    constexpr float kSnap = 1e-4f;
    const float next = std::clamp(alpha + delta, 0.0f, 1.0f);
    if (next < kSnap) return 0.0f;
    if (next > 1.0f - kSnap) return 1.0f;
    return next;
}

}  // namespace

void FadeInOutEffect::Awake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

bool FadeInOutEffect::HasGroup() {
    if (canvasGroup) return true;
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) ctx().log().Error("FadeInOutEffect: no canvas group on " + gameObject().name());
    return canvasGroup != nullptr;
}

void FadeInOutEffect::FadeIn() {
    StopAllRoutines();
    if (!HasGroup()) return;
    gameObject().SetActive(true);
    StartRoutine(FadeInRoutine());
}

void FadeInOutEffect::FadeOut() {
    StopAllRoutines();
    if (!HasGroup()) return;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    // A routine needs its object active; an inactive group is already out of sight.
    if (!gameObject().activeInHierarchy()) {
        canvasGroup->alpha = 0.0f;
        return;
    }
    StartRoutine(FadeOutRoutine());
}

void FadeInOutEffect::Show() {
    StopAllRoutines();
    if (!HasGroup()) return;
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    canvasGroup->alpha = 1.0f;
    gameObject().SetActive(true);
}

void FadeInOutEffect::Hide() {
    StopAllRoutines();
    if (!HasGroup()) return;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    canvasGroup->alpha = 0.0f;
    gameObject().SetActive(false);
}

engine::Routine FadeInOutEffect::FadeInRoutine() {
    canvasGroup->blocksRaycasts = true;
    while (canvasGroup->alpha < 1.0f) {
        canvasGroup->alpha = StepAlpha(canvasGroup->alpha, +kStep);
        co_await engine::WaitSeconds(kStepSeconds);
    }
    canvasGroup->interactable = true;
}

engine::Routine FadeInOutEffect::FadeOutRoutine() {
    while (canvasGroup->alpha > 0.0f) {
        canvasGroup->alpha = StepAlpha(canvasGroup->alpha, -kStep);
        co_await engine::WaitSeconds(kStepSeconds);
    }
    gameObject().SetActive(false);
}
