#pragma once
// Puts the real host app behind the game (--host jvm): starts a JVM on the
// settings' class path and installs it as the engine's Java interop.
#include "scenes/GameSettings.h"

#include <string>

namespace engine {
class Engine;
}

namespace app {

class JavaHost {
public:
    // False with a one-line reason when no JVM can serve the game.
    static bool Install(engine::Engine& engine, const scenes::GameSettings& settings, std::string& error);
};

}  // namespace app
