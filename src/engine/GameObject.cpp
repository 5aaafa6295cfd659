/*
 * Keeps the object tree and tells the scene what changes in it. Parent and child links are plain
 * pointers changed together in SetParent, while components are owned here and handed to the scene
 * by Attach. Templates share this code but never report a change of active state.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), isTemplate_(isTemplate), transform_(*this) {}

// Components go before the object's own fields, while they can still read them.
GameObject::~GameObject() { components_.clear(); }

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    scene_->NoteStructureChanged();  // a camera may have become (or stopped being) the main one
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_) return;
    Trace& trace = scene_->engine().trace();
    if (trace.enabled()) trace.Emit("active", {{"object", name_}, {"value", active}});
    // Reached even under an inactive parent, where only the object's own flag has changed and
    // activeInHierarchy stays false.
    scene_->OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object cannot become its own parent either;
    // a loop would make activeInHierarchy run forever. A null parent skips the walk and makes the
    // object a root.
    for (const GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            scene_->engine().log().Error("SetParent: " + name_ + " cannot go under its own child");
            return;
        }
    }
    // Active state and world pose depend on the parent chain, so they are read before the links
    // change.
    const bool wasActive = activeInHierarchy();
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) transform_.SetPositionAndRotation(worldPos, worldRot);
    else ++transform_.version_;
    if (!isTemplate_ && wasActive != activeInHierarchy()) scene_->OnActiveChanged(*this);
}

// Takes the first child with a matching name at each level and never backtracks to a namesake.
// "Panel/Title" looks up "Panel", then "Title" beneath it; an empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* ch : at->children_)
            if (ch->name_ == part) { next = ch; break; }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
    // Components are held by pointer, so this reference survives growth of the vector if
    // OnAttached adds more.
    Component& added = *components_.back();
    scene_->OnAttached(added);
    return added;
}

}  // namespace engine
