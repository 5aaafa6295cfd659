#pragma once
// Turns its user-interface element about its own z axis at 200 degrees per
// second of frame time.
#include "engine/Component.h"

class LoadingCircle : public engine::Behaviour<LoadingCircle> {
public:
    static constexpr float rotateSpeed = 200.0f;

protected:
    void Update() override;
};
