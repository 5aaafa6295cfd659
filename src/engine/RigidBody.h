#pragma once
// A simulated body; its shape is the first Collider on the same object (a
// body without one is logged and not simulated). Kinematic bodies follow
// their transform, swept smoothly over the physics tick; dynamic ones write
// their pose back to it after each physics tick, and a game write to the
// transform (a change of Transform::version) teleports them, keeping their
// velocity. Plane and mesh shapes never move dynamically. Main thread only;
// every operation may be called at any time, also before the body exists
// (velocity, impulse, force and torque are then kept until it does).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RigidBody : public Behaviour<RigidBody> {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping
    float angularDrag = 0.05f;
    bool continuousCollision = true;  // swept tests so a fast body cannot tunnel
    // Spin is capped at this many radians per second after every sub-step, so
    // a strong one-step torque on a small ball stays playable.
    float maxAngularVelocity = 7.0f;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool on);
    bool useGravity() const { return gravity_; }
    void SetUseGravity(bool on);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    // Velocity changes by impulse / mass at once. Emits "impulse" with dv.
    void AddImpulse(Vec3 impulse);
    // A continuous force for the next physics step (force × step / mass).
    void AddForce(Vec3 force);
    // A continuous torque for the next physics step (not an impulse), then
    // cleared. Emits "torque" with the value.
    void AddTorque(Vec3 torque);
    // A kinematic body ignores impulses, forces and torques (dv reads zero).

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    bool gravity_ = true;
    bool registered_ = false;  // known to the physics world (with or without a collider)
    void* native_ = nullptr;
    Vec3 pendingVelocity_{0, 0, 0};  // state set before the body exists
    Vec3 pendingAngularVelocity_{0, 0, 0};
    Vec3 force_{0, 0, 0};   // accumulated for the next physics step, then cleared
    Vec3 torque_{0, 0, 0};
};

}  // namespace engine
