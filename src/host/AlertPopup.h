#pragma once
// A popup with a body text, one button and a close button. Its button runs
// buttonEvent and closes the popup, once. The two texts are
// parts of the popup's template; RemapReferences points them at the copy's.
#include "host/Popup.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace quillfern::core {

class AlertPopup : public engine::Behaviour<AlertPopup, Popup> {
public:
    // Set in the scene.
    engine::Text* txBody = nullptr;
    engine::Text* txButton = nullptr;
    engine::CallbackList buttonEvent;

    // For the popup's two buttons.
    void OnButtonPressed();
    void OnCloseButtonPressed();

    void SetBodyText(const std::string& text);
    void SetButtonText(const std::string& text);
    // Adds `callback` to buttonEvent unless it is empty.
    void AddButtonCallback(std::function<void()> callback);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quillfern::core
