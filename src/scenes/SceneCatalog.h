#pragma once
// The scenes the executable can start by name (--scene NAME). A builder fills
// a fresh engine's scene before the first frame; it may create objects,
// templates and host receivers, and must leave the engine ready to run.
#include "scenes/GameSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace scenes {

using SceneBuilder = std::function<void(engine::Engine&, const GameSettings&)>;

class SceneCatalog {
public:
    // The builder registered under `name`, or nullptr for an unknown name.
    static const SceneBuilder* Find(std::string_view name);
    // The scene started when --scene is not given.
    static std::string_view DefaultName();
    // Every registered name, in the order listed (for --help and errors).
    static std::vector<std::string> Names();
};

}  // namespace scenes
