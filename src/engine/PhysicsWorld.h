#pragma once
// Rigid-body physics on Bullet, gravity (0, -9.81, 0), stepped once per
// physics tick (Time::kFixedStep) by Engine::Frame after the FixedUpdates.
// Main thread only.
//
// Stepping. Each tick runs four equal Bullet sub-steps. Bodies use Bullet's
// swept-sphere CCD, and every fast body with a round shape is also swept
// against triggers (Bullet's CCD skips objects without contact response), so a
// ball of radius 0.12 at any playable speed neither passes through a thin ring
// nor skips a thin score trigger. The result depends only on the scene and the
// inputs: the same scene built in the same order steps the same, in any
// process. Work that cannot change a result is left out: a kinematic body at
// rest, sharing no broadphase pair with anything that is not static, sleeps;
// a tick in which nothing can move (no dynamic body awake or pushed, no
// kinematic body awake) runs only the broadphase's upkeep; the sub-steps
// visit only the rigid bodies.
//
// Events. A pair is touching after a sub-step when Bullet holds a contact
// point within 1 cm for it (or the trigger sweep crossed it). A pair that was
// not touching after the previous sub-step is a new contact; a pair that
// separates and touches again is a new contact again. New contacts are
// recorded during Step and delivered by DispatchEvents, never from inside
// Bullet: OnCollisionEnter (or OnTriggerEnter when either side is a trigger)
// to the enabled components of both objects, the moving side first. Each
// delivery emits "contact" or "trigger" {"object", "other", "tag"} with the
// other object's tag. Handlers may create, destroy or deactivate objects; a
// side whose collider is gone or inactive by its turn is skipped.
//
// Materials. A pair's friction is the product of the two colliders'
// frictions; its bounciness is the larger of the two. Approach speeds below
// 0.5 units/s do not bounce, so bodies come to rest.
//
// Layers. 32 named layers, "Default" = 0; by default every layer collides
// with every layer. An object's layer is read each tick, so moving an object
// to another layer takes effect at the next physics tick.
#include "engine/Math.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class btDiscreteDynamicsWorld;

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
// How far an "unlimited" ray reaches: far beyond any court.
inline constexpr float kUnlimitedRayLength = 10000.0f;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // Named layers 0..31; "Default" is 0. Define returns the index, or -1
    // (logged) for an index outside 0..31. Unknown names add no bit to a mask.
    int DefineLayer(std::string_view name, int index);
    int LayerIndex(std::string_view name) const;  // -1 if unknown
    std::uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Closest hit along the ray; triggers are skipped unless hitTriggers. An
    // infinite maxDistance reaches kUnlimitedRayLength. A zero direction or a
    // distance <= 0 hits nothing.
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
    // Trace events of the bodies, for runs that ask for them: "collider"
    // for every collider in the world (its object's name and tag, the
    // world position of the shape's centre and its world bounds [min, max]),
    // and "body" for every awake dynamic body (position, velocity), as the
    // last Step left them. Nothing when the trace is off.
    void TraceColliders() const;
    void TraceAwakeBodies() const;

    // --- called by Collider and RigidBody ---
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void Refresh(RigidBody& b);  // kinematic/gravity switches changed

    // The Bullet world itself, for benchmarks that step it bare beside the
    // engine; the game never touches it.
    btDiscreteDynamicsWorld& bulletWorld();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
