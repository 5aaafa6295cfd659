#pragma once
// A scene object: name, tag, layer, active state, parent and children, a
// transform and components. Owned by its Scene (live objects and templates
// alike); hold a Handle<GameObject> to keep a reference across frames.
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name, bool isTemplate);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Deactivating ends the routines of every component below; emits "active".
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t childCount() const { return children_.size(); }
    // Keeps the local transform unless worldPositionStays.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    // Finds a descendant by a path of child names, e.g. "Panel/Title".
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return isTemplate_; }
    // Destroy() was called; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    Component& Attach(std::unique_ptr<Component> c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplate_;
    bool destroyPending_ = false;
    bool destroyDone_ = false;   // OnDestroy delivered; removed after this frame's destruction pass
    bool keepAcrossScenes_ = false;
    double destroyAt_ = -1.0;
    std::uint64_t creation_ = 0;  // the scene's count of objects created before it: creation order
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Component.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](auto& self, const GameObject* o) -> void {
        if (!includeInactive && !o->activeSelf_) return;
        for (auto& c : o->components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : o->children_) self(self, ch);
    };
    visit(visit, this);
    return out;
}

}  // namespace engine
