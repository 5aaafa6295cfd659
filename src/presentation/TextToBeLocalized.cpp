#include "presentation/TextToBeLocalized.h"

#include "engine/Text.h"
#include "presentation/Localization.h"

void TextToBeLocalized::Start() {
    Localization* localization = Localization::Instance();
    if (!localization) return;
    if (localization->IsInitDone()) {
        Localize();
        return;
    }
    callback_ = localization->AddCallback([this] { Localize(); });
}

void TextToBeLocalized::OnDestroy() {
    if (Localization* localization = Localization::Instance(); localization && callback_)
        localization->RemoveCallback(callback_);
    callback_ = 0;
}

void TextToBeLocalized::Localize() {
    Localization* localization = Localization::Instance();
    engine::Text* text = GetComponent<engine::Text>();
    if (!localization || !text) return;
    text->SetText(localization->Text(indexMapping));
}
