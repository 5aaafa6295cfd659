#pragma once
// The live scene: every object, in creation order, plus templates kept
// outside it. The Scene also owns the routine scheduler.
//
// Changes to the object list during a frame are safe: created objects join
// the lists at once but are ticked from the next phase on (Start runs before
// their first tick); destruction is queued and takes effect at the end of the
// frame (EndOfFrame), so pointers and handles stay valid until then. An
// object whose destruction is pending gets no further Start, ticks or OnGUI.
// The tick phases walk the component list by index over the length it had
// when the phase began, so a steady frame allocates nothing.
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RoutineScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Engine;
class ImmediateGui;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    // A new live object, optionally under a parent. Its components are awoken
    // by FlushAwake (or at the start of the next frame).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template: never ticked, never found, never drawn. Children created
    // under a template are template parts too.
    GameObject& CreateTemplate(std::string name);

    // A copy of a template (or of any object) with all its components and
    // children; its components are awoken at once. Emits "create".
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);

    // Destroys at the end of this frame, or at the end of the first frame at
    // least `delay` seconds of game time later; children go with it. Each of
    // its components gets OnDisable (if enabled) and OnDestroy, its routines
    // end, and handles to it read empty afterwards. Emits "destroy" for the
    // object named in the call when it happens. Templates are never destroyed.
    void Destroy(GameObject* object, float delay = 0.0f);
    // Keeps the object (a root) through LoadScene/Clear.
    void KeepAcrossScenes(GameObject* object);
    // Destroys every live object that is not kept: at once between frames,
    // at the end of the frame when called during one.
    void Clear();

    // First active object with that name, in creation order; nullptr if none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const;

    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // Every live camera and canvas component, active or not, in the order
    // they were attached: what looks for the main camera or the root
    // canvases checks these few, not every object.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Whether `a` was created before `b` (creation order, as objects() lists them).
    static bool CreatedBefore(const GameObject& a, const GameObject& b) { return a.creation_ < b.creation_; }
    RoutineScheduler& routines() { return routines_; }

    // --- driven by the main loop ---
    void FlushAwake();
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunGui(ImmediateGui& gui);
    void EndOfFrame();

    // --- called by GameObject/Component ---
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& c);

    // Frame phases set this so Clear() knows to wait for the end of the frame.
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

    // Bumped whenever an object or component comes or goes, changes activity,
    // enabled state or tag: what a scan of the scene would find may differ.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void NoteStructureChanged() { ++structureVersion_; }

private:
    // Brings every component below `o` in line with its object's activity:
    // Awake on first activation, OnEnable/OnDisable, routines ended when inactive.
    void Refresh(GameObject& o);
    void Awaken(Component& c);
    void SetNotifiedEnabled(Component& c, bool on);
    void DestroyNow(GameObject& o);
    void ProcessDestroys();
    GameObject& CloneTree(const GameObject& src, GameObject* parent, CloneMap& map);
    GameObject& Spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                      const Quat* rotation);
    static bool Tickable(const Component* c);
    struct TickList {
        std::vector<std::uint32_t> indices;  // into components_
        std::uint64_t version = ~std::uint64_t{0};
    };
    template <class Call> void Tick(TickList& list, unsigned char idleBit, Call&& call);

    Engine* engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;    // live, creation order
    std::vector<std::shared_ptr<GameObject>> templates_;
    std::vector<Component*> components_;                  // live, creation order
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> delayedDestroy_;   // Destroy with a delay, not yet due
    std::vector<GameObject*> destroyBatch_;     // scratch, reused
    std::vector<GameObject*> subtree_;          // scratch, reused
    // Scratch of Spawn, reused: the copied tree's map and its objects. A
    // spawn nested in cloning (none today) uses lists of its own.
    CloneMap spawnMap_;
    std::vector<GameObject*> spawnTree_;
    bool spawnScratchInUse_ = false;
    RoutineScheduler routines_;
    int cloning_ = 0;  // inside Instantiate: components are awoken by it, not FlushAwake
    bool inFrame_ = false;
    bool destroying_ = false;  // inside the destruction pass: no re-entry
    std::uint64_t structureVersion_ = 0;
    // Most components are never tickable (inactive panels, not yet started):
    // the phases visit only those tickable when the structure last changed,
    // and each phase only those whose class does something in it.
    TickList fixedTicking_, updateTicking_, guiTicking_;

    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::uint64_t created_ = 0;  // objects created so far, templates included
};

template <class T>
T* Scene::FindObjectOfType() const {
    for (auto* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && c->gameObject().activeInHierarchy()) return t;
    return nullptr;
}

}  // namespace engine
