#pragma once
// Binds the Image on its object to one picture slot, the same way
// TextToBeLocalized binds a text.
#include "presentation/LocalizedBinder.h"
#include "presentation/SpriteMapping.h"

class SpriteToBeLocalized : public LocalizedBinder<SpriteToBeLocalized, SpriteMapping> {
public:
    SpriteToBeLocalized() : LocalizedBinder(SpriteMapping::AskForRewardedVideo) {}

private:
    friend LocalizedBinder;
    void Localize();
};
