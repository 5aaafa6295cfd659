/*
 * Runs the popup's button callbacks and fills its texts, skipping a text that is not set.
 */
#include "host/AlertPopup.h"

#include "engine/CloneMap.h"
#include "engine/Text.h"

namespace quillfern::core {

void AlertPopup::OnButtonPressed() {
    if (IsClosing()) return;  // a press during the close animation
    // Callbacks run before Close, so they still find the popup open.
    buttonEvent.Invoke();
    Close();
}

void AlertPopup::OnCloseButtonPressed() { Close(); }

void AlertPopup::SetBodyText(const std::string& text) {
    if (txBody) txBody->SetText(text);
}

void AlertPopup::SetButtonText(const std::string& text) {
    if (txButton) txButton->SetText(text);
}

void AlertPopup::AddButtonCallback(std::function<void()> callback) {
    if (callback) buttonEvent.Add(std::move(callback));
}

void AlertPopup::RemapReferences(const engine::CloneMap& map) {
    // Without this, a copy's setters would change the template's texts.
    txBody = map.Map(txBody);
    txButton = map.Map(txButton);
}

}  // namespace quillfern::core
