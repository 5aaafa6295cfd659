/*
 * Moves the object up and sets its alpha from its age.
 */
#include "presentation/RiseAndFade.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"

#include <algorithm>

void RiseAndFade::Update() {
    const float dt = static_cast<float>(ctx().time().deltaTime);
    age_ += dt;
    engine::Transform& t = transform();
    engine::Vec3 p = t.localPosition();
    p.y += speed * dt;
    t.SetLocalPosition(p);
    // With the defaults, alpha stays 1 until 0.6 s and is 0.5 at 0.85 s; the 1e-3 floor prevents
    // division by zero.
    if (auto* group = group_.Get(gameObject())) group->alpha = std::clamp((lifetime - age_) / std::max(fadeTime, 1e-3f), 0.0f, 1.0f);
}
