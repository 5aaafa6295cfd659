#pragma once
// A collision shape on a scene object. With a RigidBody on the same object it
// is that body's shape; otherwise it is static and follows its object's world
// transform every physics tick. A trigger reports OnTriggerEnter and never
// pushes anything. Friction and bounciness are per collider (bounciness 0..1;
// the pair uses the product of frictions and the larger bounciness) and may be
// changed at any time, like isTrigger: they are read every physics tick.
// The shape and the object's scale are read when the collider enters the
// world (on Awake / OnEnable); disable and enable it to rebuild. A sphere or
// capsule scales by the largest scale component. A mesh with bad indices
// drops those triangles (logged); an empty mesh collides with nothing.
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule, Plane, Mesh, Compound } kind = Kind::Sphere;
    Vec3 center{0, 0, 0};           // offset in the object's local space
    Quat rotation{1, 0, 0, 0};      // compound children only
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: total height along its axis
    int axis = 1;                   // capsule: 0 = x, 1 = y, 2 = z
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    Vec3 normal{0, 1, 0};           // plane (through center)
    std::vector<Vec3> vertices;     // mesh (static only), triangles by index
    std::vector<std::uint32_t> indices;
    std::vector<ColliderShape> children;  // compound

    static ColliderShape Sphere(float radius, Vec3 center = {0, 0, 0});
    static ColliderShape Box(Vec3 halfExtents, Vec3 center = {0, 0, 0});
    static ColliderShape Capsule(float radius, float height, int axis = 1, Vec3 center = {0, 0, 0});
    static ColliderShape Plane(Vec3 normal = {0, 1, 0}, Vec3 center = {0, 0, 0});
};

class Collider : public Behaviour<Collider> {
public:
    Collider() = default;
    explicit Collider(ColliderShape shape) : shape(std::move(shape)) {}
    Collider(const Collider& o);
    ~Collider() override;

    ColliderShape shape;
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    // Physics-side state; created on Awake, removed on destroy.
    void* nativeHandle() const { return native_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void* native_ = nullptr;
};

// What OnCollisionEnter receives: the other side of the new contact.
struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};            // unit, from the other collider towards this one
    Vec3 relativeVelocity{0, 0, 0};  // other's velocity minus this one's, just before the contact
};

}  // namespace engine
