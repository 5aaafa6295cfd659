/*
 * Keeps a body's motion settings usable whether or not its Bullet body exists, and ties its
 * membership in the physics world to the component's life cycle. Velocity reads and writes go to
 * the native body when there is one and otherwise to pending fields. Impulses become velocity
 * changes at once, while forces and torques only add up in fields that the physics world, a friend
 * class, can reach.
 */
#include "engine/RigidBody.h"

#include "engine/BulletBody.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Trace.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// The pointer must really be a BulletBody, since the cast checks nothing; null passes through,
// which sends callers to the pending values.
btRigidBody* RigidOf(void* native) {
    return native ? static_cast<BulletBody*>(native)->rigid() : nullptr;
}
}  // namespace

// Registration, native body and accumulated force and torque are left at their defaults, so two
// components never share one native body.
RigidBody::RigidBody(const RigidBody& o)
    : Behaviour<RigidBody>(o), mass(o.mass), drag(o.drag), angularDrag(o.angularDrag),
      continuousCollision(o.continuousCollision), maxAngularVelocity(o.maxAngularVelocity),
      kinematic_(o.kinematic_), gravity_(o.gravity_), pendingVelocity_(o.pendingVelocity_),
      pendingAngularVelocity_(o.pendingAngularVelocity_) {}

RigidBody::~RigidBody() {
    // The guard keeps a body that was never registered from touching the context.
    if (registered_) ctx().physics().Remove(*this);
}

void RigidBody::Awake() {
    if (isActiveAndEnabled()) ctx().physics().Add(*this);
}
void RigidBody::OnEnable() { ctx().physics().Add(*this); }
void RigidBody::OnDisable() { ctx().physics().Remove(*this); }
void RigidBody::OnDestroy() { ctx().physics().Remove(*this); }

void RigidBody::SetKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (on) {
        pendingVelocity_ = {0, 0, 0};
        pendingAngularVelocity_ = {0, 0, 0};
    }
    if (native_) ctx().physics().Refresh(*this);
}

void RigidBody::SetUseGravity(bool on) {
    if (gravity_ == on) return;
    gravity_ = on;
    if (native_) ctx().physics().Refresh(*this);
}

Vec3 RigidBody::velocity() const {
    if (auto* rb = RigidOf(native_)) return FromBt(rb->getLinearVelocity());
    return pendingVelocity_;
}

void RigidBody::SetVelocity(Vec3 v) {
    if (kinematic_) return;
    if (auto* rb = RigidOf(native_); rb && !rb->isStaticOrKinematicObject()) {
        rb->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so the new velocity needs this wake-up to take
        // effect.
        rb->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (auto* rb = RigidOf(native_)) return FromBt(rb->getAngularVelocity());
    return pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (kinematic_) return;
    if (auto* rb = RigidOf(native_); rb && !rb->isStaticOrKinematicObject()) {
        rb->setAngularVelocity(ToBt(w));
        rb->activate(true);
    } else {
        pendingAngularVelocity_ = w;
    }
}

void RigidBody::AddImpulse(Vec3 impulse) {
    // The change of velocity uses the mass as set now, even if it changed
    // after the body entered the world.
    const Vec3 dv = (kinematic_ || !(mass > 0)) ? Vec3(0, 0, 0) : impulse / mass;
    // With mass 2, impulse (4, 0, 0) adds 2 to x, so velocity x goes from 1 to 3.
    SetVelocity(velocity() + dv);
    Trace& trace = ctx().trace();
    if (trace.enabled())
        trace.Emit("impulse", {{"object", gameObject().name()}, {"dv", Trace::Vec(dv.x, dv.y, dv.z)}});
}

void RigidBody::AddForce(Vec3 force) {
    if (!kinematic_) force_ += force;
}

void RigidBody::AddTorque(Vec3 torque) {
    if (!kinematic_) torque_ += torque;
    Trace& trace = ctx().trace();
    if (trace.enabled())
        trace.Emit("torque", {{"object", gameObject().name()}, {"value", Trace::Vec(torque.x, torque.y, torque.z)}});
}

}  // namespace engine
