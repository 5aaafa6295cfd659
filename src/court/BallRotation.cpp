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

void BallRotation::Start() {
    miRotationSpeed = _RotationSpeed;
    engine::Transform& t = transform();
    swingAngle_ = t.eulerAngles().z;
    swingBase_ = t.localRotation() * engine::QuatFromEuler({0, 0, -swingAngle_});
}

void BallRotation::Update() {
    if (!ctx().drawsScene()) return;  // a prop turns for the picture alone
    const float dt = ctx().time().deltaTime;
    engine::Transform& t = transform();
    if (!_IsEnvironMentRotation) {
        // Frames mostly last the same: the turn is made once per frame time.
        if (dt != tumbleStep_) {
            tumbleStep_ = dt;
            tumbleTurn_ = engine::QuatFromEuler(engine::Vec3{1, 1, 2} * (dt * kTumbleRate));
        }
        t.SetLocalRotation(t.localRotation() * tumbleTurn_);
        return;
    }
    // A frame's step stops at the turning angle instead of jumping past it;
    // a step across 0/360 would otherwise read as the far side and the swing
    // would run on through a whole turn.
    const float z = swingAngle_;
    float step = dt * static_cast<float>(miRotationSpeed);
    if (step > 0 && z < kSwingTop) step = std::min(step, kSwingTop - z);
    if (step < 0 && z > kSwingBottom) step = std::max(step, kSwingBottom - z);
    swingAngle_ = z + step;
    t.SetLocalRotation(swingBase_ * engine::QuatFromEuler({0, 0, swingAngle_}));
    const float after = swingAngle_;
    const int speed = std::abs(_RotationSpeed);
    if (after >= kSwingTop - kTolerance) miRotationSpeed = -speed;
    else if (after <= kSwingBottom + kTolerance) miRotationSpeed = speed;
}
