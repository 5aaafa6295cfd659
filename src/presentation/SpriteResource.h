#pragma once
// The pictures of both languages, one per SpriteMapping slot; filled by the
// scene builder before the first frame and not resized afterwards.
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "presentation/Localization.h"

#include <memory>
#include <vector>

class SpriteResource : public engine::Behaviour<SpriteResource> {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> EN_SPRITES;
    std::vector<std::shared_ptr<const engine::Sprite>> JP_SPRITES;

    // JP_SPRITES for JP, EN_SPRITES for every other language.
    const std::vector<std::shared_ptr<const engine::Sprite>>& GetLocalizedSprites(
        Localization::LanguageCode language) const;
};
