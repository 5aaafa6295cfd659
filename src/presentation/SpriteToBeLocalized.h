#pragma once
// Binds the Image on its object to one picture slot, the same way
// TextToBeLocalized binds a text.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "presentation/SpriteMapping.h"

class SpriteToBeLocalized : public engine::Behaviour<SpriteToBeLocalized> {
public:
    SpriteToBeLocalized() = default;
    // A copy registers on its own in Start; it never shares the original's callback.
    SpriteToBeLocalized(const SpriteToBeLocalized& other) : Behaviour(other), indexMapping(other.indexMapping) {}

    SpriteMapping indexMapping = SpriteMapping::AskForRewardedVideo;  // set in the scene

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Localize();
    engine::CallbackList::Id callback_ = 0;
};
