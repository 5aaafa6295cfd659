#pragma once
// A short camera punch on a goal: on the frame the score rises, the drawn
// eye jumps a little towards where it looks and dips, then eases back over
// `duration` seconds. Only Camera::drawOffset changes, so the camera's pose
// (and its "camera" trace), rays and screen projections stay where the
// court put them. Main thread, frame tick; on the camera's object.
#include "engine/Component.h"
#include "engine/Math.h"

class CameraPunch : public engine::Behaviour<CameraPunch> {
public:
    float push = 0.35f;     // metres forward at the peak
    float dip = 0.05f;      // metres down at the peak
    float duration = 0.35f; // seconds

    // The share of the full punch at `t` seconds into it: up within 50 ms,
    // then easing back to exactly 0 at `duration`. Pure.
    float Strength(float t) const;

protected:
    void Start() override;
    void Update() override;

private:
    int lastScore_ = 0;
    float age_ = -1.0f;  // negative while still
};
