#include "court/CameraPunch.h"

#include "court/ScoreManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRise = 0.05f;
}  // namespace

float CameraPunch::Strength(float t) const {
    if (!(t > 0.0f) || t >= duration) return 0.0f;
    if (t < kRise) return t / kRise;
    const float u = (t - kRise) / std::max(duration - kRise, 1e-3f);
    return (1.0f - u) * (1.0f - u);
}

void CameraPunch::Start() {
    if (const auto* score = ScoreManager::Instance()) lastScore_ = score->GetScore();
}

void CameraPunch::Update() {
    const auto* score = ScoreManager::Instance();
    const int now = score ? score->GetScore() : 0;
    if (now > lastScore_) age_ = 0.0f;
    lastScore_ = now;
    if (age_ < 0.0f) return;
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    age_ += static_cast<float>(ctx().time().deltaTime);
    const float k = Strength(age_);
    if (age_ >= duration) age_ = -1.0f;
    camera->drawOffset = {0.0f, -dip * k, push * k};
}
