#pragma once
// A button that plays its "Pressed" animation and runs its action 0.1 s
// later, ignoring further clicks for 0.5 s. It needs an engine::Button on
// the same object: Awake subscribes to that button's click, so clicks come
// from the user-interface pass at the start of a frame (or Button::Click).
// Deactivating the button ends its routines, so OnDisable lifts the block:
// a button that hides itself (a dialog's close button) works when shown again.
#include "engine/Animator.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace quillfern::core {

class AnimatedButton : public engine::Behaviour<AnimatedButton> {
public:
    using ButtonClickedEvent = engine::CallbackList;

    bool interactable = true;
    ButtonClickedEvent& onClick() { return m_onClick; }

    // A pointer click; only the primary button (0) counts.
    void OnPointerClick(int button = 0);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine RunClick();
    engine::Routine Unblock();

    ButtonClickedEvent m_onClick;
    engine::Animator* animator = nullptr;
    bool blockInput = false;
};

}  // namespace quillfern::core
