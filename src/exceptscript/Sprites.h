#pragma once
// The ExceptScript framework's pictures of both languages; filled by the
// scene builder before the first frame and not resized afterwards.
#include "engine/Component.h"
#include "engine/Sprite.h"

#include <memory>
#include <vector>

namespace ExceptScript {

class Sprites : public engine::Behaviour<Sprites> {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> EN_SPRITES;
    std::vector<std::shared_ptr<const engine::Sprite>> JP_SPRITES;

    // JP_SPRITES for 1 (Values::LANGUAGE_JP), EN_SPRITES for every other value.
    const std::vector<std::shared_ptr<const engine::Sprite>>& getLocalizedSprites(int language) const;
};

}  // namespace ExceptScript
