/*
 * Puts the current picture of the slot into the object's Image, doing nothing if Localization or
 * Image is absent.
 */
#include "presentation/SpriteToBeLocalized.h"

#include "engine/Image.h"

void SpriteToBeLocalized::Localize() {
    Localization* localization = Localization::Instance();
    engine::Image* image = GetComponent<engine::Image>();
    if (!localization || !image) return;
    image->sprite = localization->Picture(indexMapping);
}
