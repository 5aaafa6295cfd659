/*
 * Game events switch the component on and off, and two flags choose what a running tick does.
 * SetBallPosition stays set and steers the camera tick after tick, while Throwball is used up by
 * the tick that sees it. WaitTime only raises Throwball, so the ball's body is touched in Update
 * alone.
 */
#include "arcade/RecordingManager.h"

#include "arcade/EventManager.h"
#include "arcade/MainGameManager.h"
#include "engine/Engine.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"

#include <cmath>

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;
using engine::Vec3;

void RecordingManager::Awake() { slot_.KeepLast(this); }

void RecordingManager::Start() {
    EventManager::Subscribe(Ev::OnGameStart, GE::Of<&RecordingManager::OnGameStart>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&RecordingManager::OnGameOver>(this));
    SetEnabled(false);
    Ball = nullptr;
    engine::GameObject* mark = scene().Find("Main Camera2");
    GameCamera = mark ? &mark->transform() : nullptr;
}

void RecordingManager::Update() {
    if (SetBallPosition && GameCamera) {
        const Vec3 at = GameCamera->position();
        const Vec3 to = IntialCameraPosition - at;
        const float distance = glm::length(to);
        const float step = 4.0f * ctx().time().deltaTime;
        // Capping the step prevents overshoot: a 0.02 s frame covers 0.08 units, so a camera 0.05
        // away lands exactly on the target. It also keeps a zero distance out of the division.
        GameCamera->SetPosition(distance <= step || distance == 0.0f ? IntialCameraPosition
                                                                      : at + to / distance * step);
        if (baskethoop) {
            const Vec3 eye = GameCamera->position();
            const Vec3 hoop = baskethoop->position();
            // Giving the hoop the eye's height removes any pitch. An eye straight above or below
            // the hoop leaves a zero vector, and the old rotation stays.
            const Vec3 look = Vec3{hoop.x, eye.y, hoop.z} - eye;
            if (glm::length(look) > 0.0f) GameCamera->SetRotation(engine::LookRotation(look, {0, 1, 0}));
        }
    }
    if (Throwball) {
        MainGameManager* manager = MainGameManager::instance();
        Ball = nullptr;
        // Handles may yield null, so the scan passes over those and leaves Ball null when none is
        // live.
        if (manager)
            for (auto& handle : manager->_GeneratedBalls)
                if ((Ball = handle.get())) break;
        auto* body = Ball ? Ball->GetComponent<engine::RigidBody>() : nullptr;
        if (!body) {
            ctx().log().Write("no ball to launch");
        } else {
            body->SetKinematic(false);
            body->SetUseGravity(true);
            // Multiplying by mass makes the change in velocity independent of weight: speed 5 and
            // mass 0.6 give an impulse of 3, and 3 / 0.6 is 5 again.
            body->AddImpulse(BallDirection * (BallSpeed * body->mass));
            body->AddTorque({50, 0, 0});
        }
        Ball = nullptr;
        Throwball = false;
    }
}

engine::Routine RecordingManager::WaitTime(float time) {
    co_await engine::WaitSeconds(time);
    Throwball = true;
}

void RecordingManager::OnGameStart() {
    EventManager::Subscribe(Ev::OnPause, GE::Of<&RecordingManager::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&RecordingManager::OnResume>(this));
    SetEnabled(true);
}

void RecordingManager::OnPause() { SetEnabled(false); }
void RecordingManager::OnResume() { SetEnabled(true); }
void RecordingManager::OnGameOver() { SetEnabled(false); }
