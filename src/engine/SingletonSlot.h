#pragma once
// The `Instance` of a scene-wide singleton component. It holds a Handle, so
// it reads as empty once the registered component's object is destroyed.
//   RegisterUnique — the first one wins; a newcomer destroys its own object.
//                    One whose object is already being destroyed no longer counts.
//   Replace        — the newcomer becomes the instance; nothing is destroyed.
//   KeepLast       — the same as Replace, named for the arcade components.
#include "engine/Handle.h"

namespace engine {

template <class T>
class SingletonSlot {
public:
    T* get() const { return handle_.get(); }

    // Returns false (and destroys self's object) when another live one is registered.
    bool RegisterUnique(T* self);
    void Replace(T* self) { handle_ = Handle<T>(self); }
    void KeepLast(T* self) { Replace(self); }
    void Clear() { handle_.reset(); }

private:
    Handle<T> handle_;
};

}  // namespace engine

#include "engine/Scene.h"

namespace engine {

template <class T>
bool SingletonSlot<T>::RegisterUnique(T* self) {
    T* current = handle_.get();
    if (current && current != self && !current->gameObject().destroyPending()) {
        self->gameObject().scene().Destroy(&self->gameObject());
        return false;
    }
    handle_ = Handle<T>(self);
    return true;
}

}  // namespace engine
