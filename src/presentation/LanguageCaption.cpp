/*
 * Picks one of two fixed captions from the language store's state, and picks again each time that
 * store runs its callbacks.
 */
#include "presentation/LanguageCaption.h"

#include "engine/Text.h"
#include "presentation/Localization.h"

void LanguageCaption::Start() {
    Fill();
    if (Localization* localization = Localization::Instance())
        callback_ = localization->AddCallback([this] { Fill(); });
}

void LanguageCaption::OnDestroy() {
    if (Localization* localization = Localization::Instance(); localization && callback_)
        localization->RemoveCallback(callback_);
    callback_ = 0;
}

void LanguageCaption::Fill() {
    const Localization* localization = Localization::Instance();
    // Language() starts out as JP, so without the IsInitDone test the caption would show Japanese
    // before any language is set.
    const bool japanese_ = localization && localization->IsInitDone() && localization->Language() == Localization::JP;
    if (auto* text = GetComponent<engine::Text>()) text->SetText(japanese_ ? japanese : english);
}
