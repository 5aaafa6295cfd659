/*
 * Opens alerts by capturing their texts and callbacks in a lambda, which OpenPopup runs on the new
 * AlertPopup once it exists.
 */
#include "host/PopupManager.h"

#include "host/AlertPopup.h"

namespace quillfern::gamename {

using quillfern::core::AlertPopup;

void PopupManager::Awake() { slot_.RegisterUnique(this); }

void PopupManager::OpenAlertPopup(const std::string& bodyText, const std::string& buttonText,
                                  std::function<void()> onButtonPressed, std::function<void()> onClosePress) {
    std::function<void(AlertPopup&)> onOpened = [this, bodyText, buttonText, onButtonPressed,
                                                 onClosePress](AlertPopup& popup) {
        popup.AddButtonCallback(onButtonPressed);
        popup.SetButtonText(buttonText);
        popup.SetBodyText(bodyText);
        popup.AddOnCloseCallback(onClosePress);
        engine::Handle<PopupManager> self(this);
        // Links the popup's closing back to the controller, which frees the slot for the next
        // popup. The handle makes this a no-op if the manager is already gone.
        popup.AddOnCloseCallback([self] {
            if (auto* manager = self.get()) manager->OnPopupClose();
        });
    };
    OpenPopup<AlertPopup>(static_cast<int>(PopupType::AlertPopup), true, onOpened);
}

}  // namespace quillfern::gamename
