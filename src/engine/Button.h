#pragma once
// A pressable user-interface element. The UiSystem sends it pointer events
// when it is the topmost hit element (or its nearest Button ancestor is):
// down on press, up on release, exit when the pointer leaves while pressed,
// click on a release over it after a press on it. Buttons that are not
// interactable (own switch or a CanvasGroup above) receive none.
#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {

class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    CallbackList onClick;
    CallbackList onPointerDown;
    CallbackList onPointerUp;
    CallbackList onPointerExit;

    // Interactable here and under every CanvasGroup above, and active.
    bool IsInteractable() const;
    // Runs onClick as a click would (the scenario's {"click": NAME}).
    void Click();
};

}  // namespace engine
