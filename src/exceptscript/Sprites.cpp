/*
 * Picks the sprite list for a language and returns it by reference, without copying.
 */
#include "exceptscript/Sprites.h"

#include "exceptscript/Values.h"

namespace ExceptScript {

const std::vector<std::shared_ptr<const engine::Sprite>>& Sprites::getLocalizedSprites(int language) const {
    return language == Values::LANGUAGE_JP ? JP_SPRITES : EN_SPRITES;
}

}  // namespace ExceptScript
