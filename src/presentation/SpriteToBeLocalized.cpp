#include "presentation/SpriteToBeLocalized.h"

#include "engine/Image.h"
#include "presentation/Localization.h"

void SpriteToBeLocalized::Start() {
    Localization* localization = Localization::Instance();
    if (!localization) return;
    if (localization->IsInitDone()) {
        Localize();
        return;
    }
    callback_ = localization->AddCallback([this] { Localize(); });
}

void SpriteToBeLocalized::OnDestroy() {
    if (Localization* localization = Localization::Instance(); localization && callback_)
        localization->RemoveCallback(callback_);
    callback_ = 0;
}

void SpriteToBeLocalized::Localize() {
    Localization* localization = Localization::Instance();
    engine::Image* image = GetComponent<engine::Image>();
    if (!localization || !image) return;
    image->sprite = localization->Picture(indexMapping);
}
