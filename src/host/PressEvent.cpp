/*
 * Turns a Button's pointer events into press and release callbacks, using isPressed to pair each
 * release with an earlier press.
 */
#include "host/PressEvent.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Handle.h"

namespace quillfern::core {

void PressEvent::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The button's callbacks hold a handle, so they do nothing once this component is gone.
    engine::Handle<PressEvent> self(this);
    button->onPointerDown.Add([self] {
        if (auto* p = self.get()) p->OnPointerDown();
    });
    button->onPointerUp.Add([self] {
        if (auto* p = self.get()) p->OnPointerUp();
    });
    button->onPointerExit.Add([self] {
        if (auto* p = self.get()) p->OnPointerExit();
    });
}

void PressEvent::OnPointerDown() {
    onPressEvent.Invoke();
    isPressed = true;
    ctx().log().Write("PointerDown");
}

void PressEvent::OnPointerUp() {
    if (!isPressed) return;
    onExitEvent.Invoke();
    isPressed = false;
    ctx().log().Write("PointerUp");
}

// Leaving the element keeps isPressed, so a later pointer up still fires onExitEvent.
void PressEvent::OnPointerExit() { ctx().log().Write("PointerExit"); }

}  // namespace quillfern::core
