/*
 * Puts the current text of the slot into the object's Text, if Localization and Text exist.
 */
#include "presentation/TextToBeLocalized.h"

#include "engine/Text.h"

void TextToBeLocalized::Localize() {
    Localization* localization = Localization::Instance();
    engine::Text* text = GetComponent<engine::Text>();
    if (!localization || !text) return;
    text->SetText(localization->Text(indexMapping));
}
