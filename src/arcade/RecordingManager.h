#pragma once
// The scripted recording shot (scene-wide, the last one created is
// instance). While on, each frame tick: with SetBallPosition, the camera mark
// "Main Camera2" glides towards IntialCameraPosition at 4 units per second
// and looks level at the hoop; with Throwball, the first ball of
// MainGameManager's _GeneratedBalls is launched with BallDirection × BallSpeed
// and a torque of 50 about x, and Throwball clears. A launch request with no
// ball in that list logs "no ball to launch" and clears the request.
// Requests made while off wait for the first tick after it is switched on.
//
// Start: subscribes OnGameStart and OnGameOver, switches itself off, takes
// the mark's transform. Game start switches it on and subscribes its pause
// (off) and resume (on) handlers; game over switches it off. WaitTime is the
// deferred launch the scene's demo control starts. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SingletonSlot.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RecordingManager : public engine::Behaviour<RecordingManager> {
public:
    static RecordingManager* instance() { return slot_.get(); }

    engine::GameObject* Ball = nullptr;
    engine::Transform* GameCamera = nullptr;
    engine::Vec3 IntialCameraPosition{0, 0, 0};
    engine::Vec3 BallDirection{0, 0, 1};
    float BallSpeed = 0;
    bool SetBallPosition = false;
    bool Throwball = false;
    engine::Transform* baskethoop = nullptr;
    bool WithReplay = false;
    bool WithOutReplay = true;

    // Waits `time` seconds of game time, then sets Throwball.
    engine::Routine WaitTime(float time);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnGameStart();
    void OnPause();
    void OnResume();
    void OnGameOver();

    static inline engine::SingletonSlot<RecordingManager> slot_;
};
