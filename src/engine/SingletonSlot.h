#pragma once
// The `Instance` of a scene-wide singleton component. It holds a Handle, so
// it reads as empty once the registered component's object is destroyed.
// The slot is a class-level variable, but its value belongs to a game: a
// component registers in its own engine, and `get` reads the slot of the
// current engine (see CurrentEngine), so each game has its own instances.
//   RegisterUnique — the first one wins; a newcomer destroys its own object.
//                    One whose object is already being destroyed no longer counts.
//   Replace        — the newcomer becomes the instance; nothing is destroyed.
//   KeepLast       — the same as Replace, named for the arcade components.
#include "engine/GameLocal.h"
#include "engine/Handle.h"

namespace engine {

template <class T>
class SingletonSlot {
public:
    T* get() const { return handle_.get().get(); }

    // Returns false (and destroys self's object) when another live one is registered.
    bool RegisterUnique(T* self);
    void Replace(T* self);
    void KeepLast(T* self) { Replace(self); }
    void Clear() { handle_.get().reset(); }

private:
    Handle<T>& SlotOf(T* self) const;

    GameLocal<Handle<T>> handle_;
};

}  // namespace engine

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

template <class T>
Handle<T>& SingletonSlot<T>::SlotOf(T* self) const {
    return handle_.In(self->ctx().locals());
}

template <class T>
void SingletonSlot<T>::Replace(T* self) {
    SlotOf(self) = Handle<T>(self);
}

template <class T>
bool SingletonSlot<T>::RegisterUnique(T* self) {
    Handle<T>& slot = SlotOf(self);
    T* current = slot.get();
    if (current && current != self && !current->gameObject().destroyPending()) {
        self->gameObject().scene().Destroy(&self->gameObject());
        return false;
    }
    slot = Handle<T>(self);
    return true;
}

}  // namespace engine
