#pragma once
// Pulses its element's scale between 0.94 and 1.06 of the scale it had before
// its first frame, on the physics tick so the beat does not depend on the
// frame rate.
#include "engine/Component.h"
#include "engine/Math.h"

class UISizeHSM : public engine::Behaviour<UISizeHSM> {
public:
    static constexpr float speed = 4.0f;  // radians per second
    static constexpr float amp = 0.06f;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 initScale_{1, 1, 1};
    float angle_ = 0.0f;
};
