#pragma once
// Private to the physics sources: the Bullet side of one Collider (and of the
// RigidBody on its object, if any). Never included by a public header.
#include "engine/Math.h"
#include "engine/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class RigidBody;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct BulletBody {
    std::uint64_t serial = 0;      // registration order; pair keys and ordering use it
    Collider* collider = nullptr;
    RigidBody* body = nullptr;     // null for a static collider
    // Shapes are owned here; `shape` is the root given to Bullet.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionObject> object;  // btRigidBody when `body` is set
    bool meshLike = false;          // plane or triangle mesh: can never be dynamic
    bool inWorld = false;
    int layer = 0;                  // layer used for the broadphase filter
    std::uint64_t syncedVersion = ~std::uint64_t{0};  // transform version last matched
    btTransform syncedPose = btTransform::getIdentity();  // static: pose last given to Bullet
    // Static: the transform versions of the object and its ancestors (nearest
    // first) when its pose was last read; an unchanged chain means an unchanged
    // world pose, so the pose is not recomputed. chainDepth < 0: not recorded.
    static constexpr int kMaxChainDepth = 8;
    std::array<std::uint64_t, kMaxChainDepth> chainVersions{};
    int chainDepth = -1;
    btTransform kinematicFrom = btTransform::getIdentity();
    btTransform kinematicTo = btTransform::getIdentity();
    // Their rotations, read once per step rather than once per sub-step.
    btQuaternion kinematicFromRotation = btQuaternion::getIdentity();
    btQuaternion kinematicToRotation = btQuaternion::getIdentity();
    bool kinematicMoving = false;   // kinematic: its pose changes this tick
    bool kinematicHasPartner = false;  // kinematic: shares a broadphase pair with a body that is not static
    btVector3 velocityBeforeSubstep{0, 0, 0};
    btVector3 originBeforeSubstep{0, 0, 0};
    float sweepRadius = 0.0f;       // radius of the swept sphere used against triggers; 0 = none

    // upcast: while a body is being rebuilt, `object` may still be the old plain collision object.
    btRigidBody* rigid() const { return body ? btRigidBody::upcast(object.get()) : nullptr; }
    // Inline: every sub-step asks it of every body.
    bool isDynamic() const { return body && !body->isKinematic() && !meshLike; }
};

}  // namespace engine
