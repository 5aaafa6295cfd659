#pragma once
// The game's popup host (scene-wide singleton).
#include "engine/SingletonSlot.h"
#include "host/PopupController.h"

#include <functional>
#include <string>

namespace quillfern::gamename {

class PopupManager : public engine::Behaviour<PopupManager, quillfern::core::PopupController> {
public:
    enum class PopupType : int { AlertPopup = 0 };  // index into popupPrefabs

    static PopupManager* Instance() { return slot_.get(); }

    // An alert over a darkened background; either callback may be empty.
    void OpenAlertPopup(const std::string& bodyText, const std::string& buttonText,
                        std::function<void()> onButtonPressed, std::function<void()> onClosePress);

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<PopupManager> slot_;
};

}  // namespace quillfern::gamename
