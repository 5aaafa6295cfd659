#pragma once
// Builds the host-side scene objects and their user interface under a given
// canvas: the bridge (JavaActivity), the receiver of host messages
// (OrvaneFunctionCaller, on an object named settings.hostReceiverName), the
// host emulator, the HP count and countdown panel, the gem counter and its
// waiting panel, the advert manager, the no-HP dialogs and the popup host
// with its alert popup template. Dialogs, popups and the gem waiting panel
// go on a canvas of their own ("HostOverlayCanvas") drawn above the game's.
//
// Called once by a scene builder before the first frame. It also fixes
// JavaConfig::EMBEDDED_IN_JAVA from settings.host and sets the emulator's
// announcements from the settings. Components are awoken at the scene's
// next FlushAwake (the caller's, or the first frame's).
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
class GameObject;
}
namespace quillfern::core {
class AdManager;
class DialogManager;
class GemManager;
class JavaActivity;
class JavaActivityEmulator;
class LifeManager;
class OrvaneFunctionCaller;
}
namespace quillfern::gamename {
class PopupManager;
}

namespace scenes {

class HostPanels {
public:
    struct Built {
        quillfern::core::JavaActivity* javaActivity = nullptr;
        quillfern::core::OrvaneFunctionCaller* functionCaller = nullptr;
        quillfern::core::JavaActivityEmulator* emulator = nullptr;
        quillfern::core::LifeManager* lifeManager = nullptr;
        quillfern::core::GemManager* gemManager = nullptr;
        quillfern::core::AdManager* adManager = nullptr;
        quillfern::core::DialogManager* dialogManager = nullptr;
        quillfern::gamename::PopupManager* popupManager = nullptr;
        engine::GameObject* hpPanel = nullptr;   // HP count and countdown
        engine::GameObject* gemPanel = nullptr;  // gem counter
    };

    static Built Build(engine::Engine& engine, const GameSettings& settings, engine::GameObject& canvas);
};

}  // namespace scenes
