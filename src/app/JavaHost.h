#pragma once
// Puts the real host app behind the game (--host jvm): starts a JVM on the
// settings' class path and installs it as the engine's Java interop, and
// hands the log to the host's own log sink (swish.platform.GameLog).
#include "scenes/GameSettings.h"

#include <string>

namespace engine {
class Engine;
}

namespace app {

class JavaHost {
public:
    // False with a one-line reason only in a build without the JNI backend.
    // A VM that fails to start is logged as one error and the game runs on
    // without the host app.
    static bool Install(engine::Engine& engine, const scenes::GameSettings& settings, std::string& error);
};

}  // namespace app
