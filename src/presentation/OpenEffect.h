#pragma once
// Opens a dialog like a phone game does: every time its object becomes
// active it plays its animator state "Open" (a short scale-in) and the
// pop-up sound (SoundManager::PopUpsSoundEvent) unless `playSound` is off.
// Presentation only.
// Main thread.
#include "engine/Component.h"

class OpenEffect : public engine::Behaviour<OpenEffect> {
public:
    static constexpr const char* kOpenState = "Open";
    bool playSound = true;

protected:
    void OnEnable() override;
};
