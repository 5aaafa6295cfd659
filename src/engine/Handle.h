#pragma once
// A reference to a scene object or one of its components that knows when the
// object is gone. It stays valid until the end of the frame in which the
// object is destroyed, then reads as empty. Copyable; never allocates.
#include <memory>

namespace engine {

class GameObject;

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From a component (or GameObject) pointer; null gives an empty handle.
    Handle(T* target);

    T* get() const { return owner_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { owner_.reset(); target_ = nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    std::weak_ptr<GameObject> owner_;
    T* target_ = nullptr;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <class T>
Handle<T>::Handle(T* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) owner_ = target->weak_from_this();
    else owner_ = target->gameObject().weak_from_this();
}

}  // namespace engine
