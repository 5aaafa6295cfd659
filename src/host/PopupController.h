#pragma once
// Opens one popup at a time from a list of templates, over a background that
// fades in (darkened or clear) and fades out 0.3 s after the popup closes.
// The controller must sit on an object that stays active (the background is
// deactivated when hidden); popups are created as children of the background.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "host/Popup.h"

#include <functional>
#include <vector>

namespace quillfern::core {

class PopupController : public engine::Behaviour<PopupController> {
public:
    // Set in the scene: an object with an Image and a FadeInOutEffect, and
    // the popup templates indexed by popup type.
    engine::GameObject* background = nullptr;
    std::vector<engine::GameObject*> popupPrefabs;

    // Empties the open-popup slot and fades the background out 0.3 s later.
    void OnPopupClose();
    // Closes the open popup if it is cancelable.
    void CancelPopup();

    Popup* PopupOpened() const { return popupOpened.get(); }

protected:
    void Start() override;

    // Does nothing while a popup is open. `onOpened` gets the new popup's
    // component of class T (not called if the template has none).
    template <class T>
    void OpenPopup(int type, bool darkenBackground, const std::function<void(T&)>& onOpened) {
        Popup* popup = OpenPopupObject(type, darkenBackground);
        if (!popup || !onOpened) return;
        if (auto* typed = popup->gameObject().GetComponent<T>()) onOpened(*typed);
    }

    engine::Handle<Popup> popupOpened;

private:
    Popup* OpenPopupObject(int type, bool darkenBackground);
    engine::Routine FadeOutBackground(float delay);
};

}  // namespace quillfern::core
