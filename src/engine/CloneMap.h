#pragma once
// During Instantiate: maps every object and component of the template tree
// to its copy, so a component can re-point fields that name parts of its own
// template (for example a child effect) at the copy's parts.
#include <unordered_map>

namespace engine {

class GameObject;
class Component;

class CloneMap {
public:
    void Add(const GameObject* from, GameObject* to) { objects_[from] = to; }
    void Add(const Component* from, Component* to) { components_[from] = to; }
    // The copy of `from`, or `from` itself when it lies outside the template.
    GameObject* Map(GameObject* from) const;
    template <class T> T* Map(T* from) const {
        auto it = components_.find(from);
        return it == components_.end() ? from : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
