#pragma once
// What the binders of texts and pictures to their language slots share. In
// Start a binder fills its element at once when a language is already set
// (and does not register, so later changes pass it by), otherwise it
// registers with Localization and is filled on every SetLanguage. It removes
// its callback when destroyed. `Derived` fills its element in Localize().
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "presentation/Localization.h"

template <class Derived, class Mapping>
class LocalizedBinder : public engine::Behaviour<Derived> {
public:
    Mapping indexMapping;  // set in the scene

protected:
    explicit LocalizedBinder(Mapping initial) : indexMapping(initial) {}
    // A copy registers on its own in Start; it never shares the original's callback.
    LocalizedBinder(const LocalizedBinder& other) : engine::Behaviour<Derived>(other), indexMapping(other.indexMapping) {}

    void Start() override {
        Localization* localization = Localization::Instance();
        if (!localization) return;
        if (localization->IsInitDone()) {
            Fill();
            return;
        }
        callback_ = localization->AddCallback([this] { Fill(); });
    }

    void OnDestroy() override {
        if (Localization* localization = Localization::Instance(); localization && callback_)
            localization->RemoveCallback(callback_);
        callback_ = 0;
    }

private:
    void Fill() { static_cast<Derived*>(this)->Localize(); }

    engine::CallbackList::Id callback_ = 0;
};
