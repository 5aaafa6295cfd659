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
    // With duration 0.35, t = 0.2 gives u = 0.5 and a share of 0.25.
    const float u = (t - kRise) / std::max(duration - kRise, 1e-3f);
    return (1.0f - u) * (1.0f - u);
}

namespace {
// What stays ahead of the pushed eye; never closer than a tenth of the focus.
float Ahead(float focus, float push, float k) { return std::max(focus - push * k, 0.1f * focus); }
}  // namespace

float CameraPunch::ZoomAt(float k) const {
    if (!(k > 0.0f) || !(focus > 0.0f)) return 1.0f;
    return focus / Ahead(focus, push, k);
}

engine::Vec2 CameraPunch::ShiftAt(float k, float fieldOfView) const {
    if (!(k > 0.0f) || !(focus > 0.0f)) return {0, 0};
    // An eye lower by dip * k sees what is ahead that much higher: at its
    // distance, over the view's height there.
    const float tanHalf = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
    return {0.0f, dip * k / (Ahead(focus, push, k) * 2.0f * tanHalf)};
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
    camera->drawZoom = ZoomAt(k);
    camera->drawShift = ShiftAt(k, camera->fieldOfView);
}
