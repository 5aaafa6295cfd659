#pragma once
// Turns its user-interface element 2 degrees about its own z axis every frame
// tick (per frame, not per second).
#include "engine/Component.h"

class UIRotate : public engine::Behaviour<UIRotate> {
public:
    static constexpr float kDegreesPerFrame = 2.0f;

protected:
    void Update() override;
};
