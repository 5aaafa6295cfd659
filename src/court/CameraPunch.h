#pragma once
// A short camera punch on a goal: on the frame the score rises, the picture
// jumps in a little and rises, then eases back over `duration` seconds, as
// it would if the eye were pushed `push` metres towards what it looks at
// (`focus` metres away) and dipped `dip` metres. A zoom of the shown picture
// rather than a move of the eye, so the 3D view stays the court's and the
// renderer keeps drawing on its layer of still meshes through the punch.
// Only Camera::drawZoom and drawShift change, so the camera's pose (and its
// "camera" trace), rays and screen projections stay where the court put
// them. Main thread, frame tick; on the camera's object.
#include "engine/Component.h"
#include "engine/Math.h"

class CameraPunch : public engine::Behaviour<CameraPunch> {
public:
    float push = 0.35f;     // metres forward at the peak
    float dip = 0.05f;      // metres down at the peak
    float focus = 6.0f;     // metres to what the camera looks at
    float duration = 0.35f; // seconds

    // The share of the full punch at `t` seconds into it: up within 50 ms,
    // then easing back to exactly 0 at `duration`. Pure.
    float Strength(float t) const;
    // The picture's zoom and shift (screen heights, y up) at strength `k`
    // for a camera of `fieldOfView` degrees: what is `focus` metres ahead
    // looks as it would from the eye moved `push * k` forward and `dip * k`
    // down. 1 and none at 0. Pure.
    float ZoomAt(float k) const;
    engine::Vec2 ShiftAt(float k, float fieldOfView) const;

protected:
    void Start() override;
    void Update() override;

private:
    int lastScore_ = 0;
    float age_ = -1.0f;  // negative while still
};
