#pragma once
// Binds the Text on its object to one string slot. In Start it fills the text
// at once when a language is already set (and does not register, so later
// changes pass it by), otherwise it registers with Localization and is filled
// on every SetLanguage. It removes its callback when destroyed.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "presentation/StringMapping.h"

class TextToBeLocalized : public engine::Behaviour<TextToBeLocalized> {
public:
    TextToBeLocalized() = default;
    // A copy registers on its own in Start; it never shares the original's callback.
    TextToBeLocalized(const TextToBeLocalized& other) : Behaviour(other), indexMapping(other.indexMapping) {}

    StringMapping indexMapping = StringMapping::NoHpLeft;  // set in the scene

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Localize();
    engine::CallbackList::Id callback_ = 0;
};
