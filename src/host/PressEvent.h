#pragma once
// Reports press and release of a user-interface element. It needs an
// engine::Button on the same object: Awake subscribes to its pointer down,
// up and exit. A release counts only after a press.
#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace quillfern::core {

class PressEvent : public engine::Behaviour<PressEvent> {
public:
    engine::CallbackList onPressEvent;
    engine::CallbackList onExitEvent;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerExit();

protected:
    void Awake() override;

private:
    bool isPressed = false;
};

}  // namespace quillfern::core
