#pragma once
// The stepped fade of a user-interface group: the CanvasGroup on its own
// object (looked up in Awake). Fades move alpha by 0.2 every 0.05 s as a
// deferred routine of this component, starting from the current alpha; at
// most one runs at a time, and every call cancels the running one.
//   FadeIn   activates the object and blocks pointer input from the first
//            step; interactable only once alpha reaches 1.
//   FadeOut  stops input at once; deactivates the object when alpha reaches 0
//            (a panel already inactive just takes alpha 0: nothing to fade).
//   Show     alpha 1, input on, active, at once.
//   Hide     alpha 0, input off, inactive, at once.
// Callers: popups, panels, the spinner and the gem display. Main thread only.
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class FadeInOutEffect : public engine::Behaviour<FadeInOutEffect> {
public:
    static constexpr float kStep = 0.2f;
    static constexpr float kStepSeconds = 0.05f;

    void FadeIn();
    void FadeOut();
    void Show();
    void Hide();

    engine::CanvasGroup* canvasGroup = nullptr;

protected:
    void Awake() override;

private:
    engine::Routine FadeInRoutine();
    engine::Routine FadeOutRoutine();
    bool HasGroup();
};
