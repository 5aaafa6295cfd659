#pragma once
// A behaviour attached to a scene object.
//
// Lifecycle, driven by the main loop (see Engine.h for the order in a frame):
//   Awake()            on creation: when its object is instantiated from a template,
//                      or for objects built in code, at Scene::FlushAwake (the scene
//                      builder calls it once the fields are set; the main loop calls it
//                      at the start of every frame, so a component added at run time
//                      wakes in the next frame). Only while the object is active in
//                      the hierarchy; otherwise at its first activation.
//   OnEnable/OnDisable when the component becomes active-and-enabled / stops being it.
//   Start()            once, before its first physics or frame tick.
//   FixedUpdate()      every physics tick (0.02 s of game time).
//   OnCollisionEnter   once per newly touching pair, after the physics tick.
//   OnTriggerEnter     when its collider enters a trigger, or a collider enters its trigger.
//   Update()           every frame tick.
//   OnGUI(gui)         the immediate-mode UI pass.
//   OnDestroy()        at the end of the frame in which its object is destroyed.
// Ticks and events reach only components that are enabled on objects active in
// the hierarchy and not being destroyed. Everything runs on the main thread.
// StartRoutine on an object that is inactive (or being destroyed) is refused
// with a log line and returns 0.
//
// Components are copied when a template is instantiated: derive from
// Behaviour<Derived> to get Clone() from the copy constructor, and override
// RemapReferences to point fields that name objects inside the template at
// their copies.
#include "engine/Routine.h"

#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
class Graphic;
class ImmediateGui;
class CloneMap;
struct Collision;

class Component {
public:
    Component() = default;
    // A copy takes the fields and the enabled switch, never the bookkeeping.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& ctx() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap& map) { (void)map; }
    // The pointer router asks this of every component of every drawn object
    // each frame it hit-tests: a virtual call instead of a dynamic_cast.
    virtual Graphic* AsGraphic() { return nullptr; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The defaults mark themselves so the scene stops visiting a component
    // whose class has nothing to do in that phase.
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnGUI(ImmediateGui& gui) { (void)gui; idleHooks_ |= kIdleGui; }
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // released to the lifecycle (FlushAwake or Instantiate)
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and not yet undone
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleGui = 4;
    unsigned char idleHooks_ = 0;  // phases whose hook is the empty default
};

// CRTP helper that supplies Clone() from the copy constructor.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

void AbortNotCloneable(const char* typeName);

template <class Derived, class Base>
std::unique_ptr<Component> Behaviour<Derived, Base>::Clone() const {
    if constexpr (std::is_copy_constructible_v<Derived>) {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    } else {
        AbortNotCloneable(typeid(Derived).name());
        return nullptr;
    }
}

}  // namespace engine
