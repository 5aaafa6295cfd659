#pragma once
// A simulated body; needs a Collider on the same object. Kinematic bodies
// follow their transform; dynamic ones write their pose back to it after each
// physics tick, and a game write to the transform teleports them.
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
    // A continuous torque for the next physics step. Emits "torque".
    void AddTorque(Vec3 torque);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    bool gravity_ = true;
    void* native_ = nullptr;
    Vec3 pendingVelocity_{0, 0, 0};  // state set before the body exists
};

}  // namespace engine
