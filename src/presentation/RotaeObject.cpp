/*
 * Builds a small rotation from each frame's time and composes it with the object's current one.
 */
#include "presentation/RotaeObject.h"

#include "engine/Engine.h"

void RotaeObject::Update() {
    engine::Vec3 axis;
    switch (_TypeofRotation) {
        case XRotation: axis = {1, 0, 0}; break;
        case YRotation: axis = {0, 1, 0}; break;
        case ZRotation: axis = {0, 0, 1}; break;
        default: return;
    }
    const float degrees = _RotationSpeed * ctx().time().deltaTime;
    const engine::Quat turn = glm::angleAxis(glm::radians(degrees), axis);
    // Multiplying on the left turns about the world axis; normalising keeps rounding errors from
    // building up over frames.
    transform().SetRotation(glm::normalize(turn * transform().rotation()));
}
