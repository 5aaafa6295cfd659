#pragma once
// The engine's smallest whole scene: a ball dropped from 3 m through a thin
// trigger ("Trigger", 1.5 m up) onto a floor tagged "Floor", seen by the main
// camera. It answers the host message "dropBall" (argument: x offset in
// metres), the immediate-mode button "Drop" and the user-interface button
// "btDrop" with another ball, so a scenario can exercise every input path.
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
}

namespace scenes {

class DropTestScene {
public:
    // Fills the engine's (empty) scene; the receiver of host messages is
    // named settings.hostReceiverName.
    static void Build(engine::Engine& engine, const GameSettings& settings);
};

}  // namespace scenes
