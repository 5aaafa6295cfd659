#pragma once
// The shooting court, the game's default scene: the court and hoop, the ball
// template, the camera, the court's controllers and their user interface,
// the host services with their panels, and the presentation services,
// every field that the scene sets wired here.
//
// Called once through SceneCatalog with a fresh engine, before the first
// frame; it ends with Scene::FlushAwake, so the controllers have registered
// when it returns and the first frame places the first ball.
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
}

namespace scenes {

class CourtScene {
public:
    static void Build(engine::Engine& engine, const GameSettings& settings);
};

}  // namespace scenes
