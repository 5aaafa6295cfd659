#pragma once
// The arcade flick mode's scene (--scene arcade): the court's floor, walls
// and hoop (CourtGeometry), the reflection surfaces of the court and of the
// area around it, the camera rig "Main Camera2" with the eye camera behind
// and above it, the ball template "BasketBall", the power bar, the mode's
// components (EventManager's users, power-ups, recording camera, effects),
// the presentation services, and ArcadeDirector with its HUD.
//
// The ball hangs 0.75 below the rig; the eye sits behind and above the
// rig and looks slightly down with a wide view, so the ball, the hoop and
// most of the throw's high arc are in view. The eye's height also sets where
// a drag lets go relative to the ball (the launch keeps only the horizontal
// part of the line to the release point): a red drag lets go near the ball's
// height and keeps its full speed, so it sails over the board. The flick
// angles and the eye were calibrated together with real physics
// (tests/scenes/ArcadeCalibrationTest, docs/arcade.md).
//
// Called once through SceneCatalog with a fresh engine, before the first
// frame; resets EventManager for this session and ends with FlushAwake.
#include "engine/Math.h"
#include "scenes/GameSettings.h"

namespace engine {
class Engine;
}

namespace scenes {

class ArcadeScene {
public:
    static constexpr engine::Vec3 kMarkPosition{0.0f, 2.0f, -5.0f};
    static constexpr engine::Vec3 kEyeOffset{0.0f, 1.8f, -3.0f};  // in the rig's frame
    static constexpr float kEyePitch = 7.0f;                       // degrees down
    static constexpr float kEyeFieldOfView = 72.0f;                // degrees, vertical
    static constexpr float kThrowAngle = 78.0f;
    static constexpr float kProjectileAngle = 76.5f;
    static constexpr float kCountdownSeconds = 60.0f;
    static constexpr int kSelectedBallLayer = 9;
    // The recording shot: where the rig glides to, and the launch angle.
    static constexpr engine::Vec3 kRecordingPosition{1.2f, 2.2f, -4.4f};
    static constexpr float kDemoLaunchAngle = 58.0f;

    static void Build(engine::Engine& engine, const GameSettings& settings);
    // Faces the rig level at the hoop from `position` (for the calibration's ball positions).
    static void PlaceMark(engine::Engine& engine, engine::Vec3 position);
};

}  // namespace scenes
