#pragma once
// The arcade flick mode's scene (--scene arcade): the court's floor, walls
// and hoop (CourtGeometry), the reflection surfaces of the court and of the
// area around it, the camera rig "Main Camera2" with the eye camera behind
// and above it, the ball template "BasketBall", the power bar, the mode's
// components (EventManager's users, power-ups, recording camera, effects),
// the presentation services, and ArcadeDirector with its HUD.
//
// The ball hangs 0.75 below the rig, 3 units from the hoop's axis; the eye
// sits behind and above the rig and looks down with a narrow view, so the
// ball hangs a fifth of the way up the screen and the hoop, the board and
// the throw's high arc are in view. The eye's height also sets where a drag
// lets go relative to the ball (the launch keeps only the horizontal part of
// the line to the release point). These values (ArcadeLayout) were
// calibrated together against a model of a person's flick with real
// physics (tests/scenes/ArcadeCalibrationTest, docs/arcade.md).
//
// Called once through SceneCatalog with a fresh engine, before the first
// frame; resets EventManager for this session and ends with FlushAwake.
#include "engine/Math.h"
#include "scenes/ArcadeLayout.h"
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
}

namespace scenes {

class ArcadeScene {
public:
    using Layout = ArcadeLayout;
    static constexpr Layout kLayout{};
    static constexpr float kCountdownSeconds = 60.0f;
    static constexpr int kSelectedBallLayer = 9;
    // The recording shot: where the rig glides to, and the launch angle.
    static constexpr engine::Vec3 kRecordingPosition{1.2f, 2.2f, -4.4f};
    static constexpr float kDemoLaunchAngle = 68.0f;

    static void Build(engine::Engine& engine, const GameSettings& settings) { BuildWith(engine, settings, kLayout); }
    static void BuildWith(engine::Engine& engine, const GameSettings& settings, const Layout& layout);
    // Faces the rig level at the hoop from `position` (for the calibration's ball positions).
    static void PlaceMark(engine::Engine& engine, engine::Vec3 position);
};

}  // namespace scenes
