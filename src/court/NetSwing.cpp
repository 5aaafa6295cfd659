/*
 * Watches the score once a frame and restarts a damped stretch of the net whenever it rises,
 * scaling and shifting from the pose stored in Start.
 */
#include "court/NetSwing.h"

#include "court/ScoreManager.h"
#include "engine/Engine.h"

#include <cmath>

void NetSwing::Start() {
    rest_ = transform().localPosition();
    restScale_ = transform().localScale();
    if (const auto* score = ScoreManager::Instance()) lastScore_ = score->GetScore();
}

void NetSwing::Update() {
    const auto* score = ScoreManager::Instance();
    const int now = score ? score->GetScore() : 0;
    if (now > lastScore_) age_ = 0.0f;
    lastScore_ = now;
    if (age_ < 0.0f) return;
    age_ += static_cast<float>(ctx().time().deltaTime);
    const float t = age_ / duration;
    float s = 0.0f;
    // With stretch at 0.35, s starts near 0.35 and is about -0.13 at a third of the time; from t =
    // 1 it stays 0, which restores the rest pose exactly.
    if (t < 1.0f) s = stretch * std::exp(-3.0f * t) * std::cos(t * 3.0f * engine::kPi);  // a damped bounce
    else age_ = -1.0f;
    const float squeeze = 1.0f - 0.3f * s;
    transform().SetLocalScale({restScale_.x * squeeze, restScale_.y * (1.0f + s), restScale_.z * squeeze});
    // Longer by s times its height, the net's middle moves down by half that.
    transform().SetLocalPosition(rest_ - engine::Vec3{0, 0.5f * s * height * restScale_.y, 0});
}
