#pragma once
// Adds the ExceptScript host framework to the court (--framework
// exceptscript): its flags, bridge, emulator, advert gate and localization
// on an object "ExceptScript"; its receiver of host messages on an object
// named settings.exceptScriptReceiverName ("ExceptScriptReceiver"); and,
// under the given canvas, a panel "ExceptScriptPanel" with the coin display,
// the HP mirror with its countdown, the Japanese-only and English-only
// badges and the immediate-mode developer panel.
//
// Called once by the court's builder before the first frame, after the
// court's own host services, so that the court's emulator announces the
// court's language before this framework's emulator starts. Components
// are awoken at the scene's next FlushAwake.
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
class GameObject;
}

namespace scenes {

class ExceptScriptSetup {
public:
    static void Build(engine::Engine& engine, const GameSettings& settings, engine::GameObject& canvas);
};

}  // namespace scenes
