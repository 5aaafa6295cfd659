#pragma once
// A component of the holder's own object, looked up on first use and kept:
// a component stays on its object until the object goes, and the holder goes
// with it, so the pointer never outlives what it points at. Until a sibling
// of that type exists the lookup is repeated. A copy (a clone of the holder,
// made for another object) starts empty and finds its own object's sibling.
// For the lookups a component makes every frame.
#include "engine/GameObject.h"

namespace engine {

template <class T>
class SiblingComponent {
public:
    SiblingComponent() = default;
    SiblingComponent(const SiblingComponent&) {}
    SiblingComponent& operator=(const SiblingComponent&) {
        found_ = nullptr;
        return *this;
    }

    T* Get(const GameObject& owner) const {
        if (!found_) found_ = owner.GetComponent<T>();
        return found_;
    }

private:
    mutable T* found_ = nullptr;
};

}  // namespace engine
