/*
 * Chooses between the two picture arrays and returns a reference, not a copy.
 */
#include "presentation/SpriteResource.h"

const std::vector<std::shared_ptr<const engine::Sprite>>& SpriteResource::GetLocalizedSprites(
    Localization::LanguageCode language) const {
    return language == Localization::JP ? JP_SPRITES : EN_SPRITES;
}
