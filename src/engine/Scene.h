#pragma once
// The live scene: every object, in creation order, plus templates kept
// outside it. The Scene also owns the routine scheduler.
//
// Changes to the object list during a frame are safe: created objects join
// the lists at once but are ticked from the next phase on (Start runs before
// their first tick); destruction is queued and takes effect at the end of the
// frame (EndOfFrame), so pointers and handles stay valid until then.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class ImmediateGui;
class CloneMap;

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
    // least `delay` seconds of game time later. Emits "destroy" when it happens.
    void Destroy(GameObject* object, float delay = 0.0f);
    // Keeps the object (a root) through LoadScene/Clear.
    void KeepAcrossScenes(GameObject* object);
    // Destroys every live object that is not kept, at once (between frames).
    void Clear();

    // First active object with that name, in creation order; nullptr if none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const;

    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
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

private:
    void CollectPendingAwake(GameObject& o);
    void DestroyNow(GameObject& o);
    GameObject& CloneTree(const GameObject& src, GameObject* parent, CloneMap& map);

    Engine* engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;    // live, creation order
    std::vector<std::shared_ptr<GameObject>> templates_;
    std::vector<Component*> components_;                  // live, creation order
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> pendingDestroy_;
    RoutineScheduler routines_;
    bool componentsDirty_ = false;
};

template <class T>
T* Scene::FindObjectOfType() const {
    for (auto* c : components_)
        if (auto* t = dynamic_cast<T*>(c); t && c->gameObject().activeInHierarchy()) return t;
    return nullptr;
}

}  // namespace engine
