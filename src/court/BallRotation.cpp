#include "court/BallRotation.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The swing reverses at these Euler z angles, just short of a whole turn.
constexpr float kSwingTop = 359.0f;
constexpr float kSwingBottom = 1.0f;
constexpr float kTolerance = 1e-3f;
constexpr float kTumbleRate = 100.0f;

}  // namespace

void BallRotation::Start() { miRotationSpeed = _RotationSpeed; }

void BallRotation::Update() {
    const float dt = ctx().time().deltaTime;
    engine::Transform& t = transform();
    if (!_IsEnvironMentRotation) {
        t.Rotate(engine::Vec3{1, 1, 2} * (dt * kTumbleRate));
        return;
    }
    // A frame's step stops at the turning angle instead of jumping past it;
    // a step across 0/360 would otherwise read as the far side and the swing
    // would run on through a whole turn.
    const float z = t.eulerAngles().z;
    float step = dt * static_cast<float>(miRotationSpeed);
    if (step > 0 && z < kSwingTop) step = std::min(step, kSwingTop - z);
    if (step < 0 && z > kSwingBottom) step = std::max(step, kSwingBottom - z);
    t.Rotate({0, 0, step});
    const float after = t.eulerAngles().z;
    const int speed = std::abs(_RotationSpeed);
    if (after >= kSwingTop - kTolerance) miRotationSpeed = -speed;
    else if (after <= kSwingBottom + kTolerance) miRotationSpeed = speed;
}
