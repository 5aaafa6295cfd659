#pragma once
// During Instantiate: maps every object and component of the template tree
// to its copy, so a component can re-point fields that name parts of its own
// template (for example a child effect) at the copy's parts.
// A template tree holds a handful of objects and components, so the map is
// two short lists searched in order: fewer allocations than hash maps.
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Component;

class CloneMap {
public:
    CloneMap() {
        objects_.reserve(8);
        components_.reserve(16);
    }
    // Empties the map, keeping its storage for the next tree.
    void Clear() {
        objects_.clear();
        components_.clear();
    }
    // Each original is added once, as the tree is copied.
    void Add(const GameObject* from, GameObject* to) { objects_.emplace_back(from, to); }
    void Add(const Component* from, Component* to) { components_.emplace_back(from, to); }
    // The copy of `from`, or `from` itself when it lies outside the template.
    GameObject* Map(GameObject* from) const;
    template <class T> T* Map(T* from) const {
        const Component* key = from;
        for (const auto& [original, copy] : components_)
            if (original == key) return static_cast<T*>(copy);
        return from;
    }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace engine
