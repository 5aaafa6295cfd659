/*
 * Builds shape descriptions and ties a collider's physics-side state to its lifecycle: waking or
 * enabling adds it to the physics world, while disabling or destroying removes it.
 */
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"

namespace engine {

ColliderShape ColliderShape::Sphere(float radius, Vec3 center) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Box(Vec3 halfExtents, Vec3 center) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height, int axis, Vec3 center) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    s.center = center;
    return s;
}

ColliderShape ColliderShape::Plane(Vec3 normal, Vec3 center) {
    ColliderShape s;
    s.kind = Kind::Plane;
    s.normal = normal;
    s.center = center;
    return s;
}

// native_ is left out, so it starts null and the copy does not share the original's physics state.
Collider::Collider(const Collider& o)
    : Behaviour<Collider>(o), shape(o.shape), isTrigger(o.isTrigger), friction(o.friction),
      bounciness(o.bounciness) {}

// ctx() goes through the owner and its scene, so both must still be alive when a collider with
// physics state is deleted.
Collider::~Collider() {
    if (native_) ctx().physics().Remove(*this);
}

void Collider::Awake() {
    if (isActiveAndEnabled()) ctx().physics().Add(*this);
}

void Collider::OnEnable() { ctx().physics().Add(*this); }
void Collider::OnDisable() { ctx().physics().Remove(*this); }
void Collider::OnDestroy() { ctx().physics().Remove(*this); }

}  // namespace engine
