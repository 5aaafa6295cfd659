#pragma once
// Rigid-body physics on Bullet, gravity (0, -9.81, 0), stepped once per
// physics tick (Time::kFixedStep). Contacts and trigger entries found during a
// step are recorded and dispatched after it (never from inside Bullet's
// callbacks): OnCollisionEnter once per newly touching pair, OnTriggerEnter
// once per newly overlapping trigger pair, to both sides. Each dispatched event
// emits "contact" or "trigger". Main thread only.
#include "engine/Math.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Engine;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // normalised
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0.0f;
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // Named layers 0..31; "Default" is 0. Define returns the index.
    int DefineLayer(std::string_view name, int index);
    int LayerIndex(std::string_view name) const;  // -1 if unknown
    std::uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Closest hit along the ray; triggers are skipped unless hitTriggers.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false) const;

    // --- driven by the main loop ---
    // Syncs static and kinematic poses from their transforms, steps the
    // world, writes dynamic poses back, and queues the new contacts.
    void Step(float dt);
    // Dispatches what the last Step queued.
    void DispatchEvents();

    // --- called by Collider and RigidBody ---
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void Refresh(RigidBody& b);  // kinematic/gravity switches changed

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
