/*
 * Places its object on a circle just below the target, at the angle the pointer has around the
 * target on screen, recomputed from scratch in every drawn frame.
 */
#include "court/BasketHandler.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

#include <cmath>

namespace {

constexpr float kBelowTarget = 0.17f;

}  // namespace

void BasketHandler::Update() {
    if (!target || !ctx().drawsScene()) return;
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    const engine::Vec3 centre = target->transform().position();
    const engine::Vec3 onScreen = camera->WorldToScreenPoint(centre);
    const engine::Vec2 v = ctx().input().mousePosition() - engine::Vec2{onScreen.x, onScreen.y};
    // The screen angle is reused as a world x/y angle, so screen right counts as +x; a pointer
    // exactly on the target gives angle 0.
    const float a = std::atan2(v.y, v.x);
    const engine::Vec3 offset{fRadius * std::cos(a), fRadius * std::sin(a), 0};
    engine::Transform& t = transform();
    t.SetPosition(engine::Vec3{centre.x, centre.y - kBelowTarget, t.position().z} + offset);
}
