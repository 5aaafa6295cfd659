/*
 * Turns a press and upward drag on a ball into a throw at the hoop. Update advances a state
 * machine: selectBall finds the pressed ball, idle freezes it, ballholding sums the drag and picks
 * a speed, and throwball launches it and returns to selectBall. Hold works out the speeds through
 * InitialVelocity, Release fixes the direction and frees the body, and Throw applies the impulse
 * on a later call. The game events switch the component on and off around this, and a pause
 * settles whatever throw or hold is under way.
 */
#include "arcade/FlickHandler.h"

#include "arcade/EventManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;
using engine::Vec3;

namespace {

constexpr float kDegToRad = engine::kPi / 180.0f;

// Takes the summed drag in DragOf's units, not pixels. It must go up by more than 3 and stay
// within 5 to either side: (2, 10) counts, (6, 10) does not.
bool DragCounts(float dx, float dy) { return dx > -5.0f && dx < 5.0f && dy > 3.0f; }

}  // namespace

void FlickHandler::Awake() {
    EventManager::Subscribe(Ev::OnGameStart, GE::Of<&FlickHandler::OnGameStart>(this));
    EventManager::Subscribe(Ev::OnStartGamePlay, GE::Of<&FlickHandler::OnStartGamePlay>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&FlickHandler::OnGameOver>(this));
    SetEnabled(true);
    slot_.KeepLast(this);
}

// Leaves the component disabled until OnStartGamePlay enables it. factor is the screen relative to
// 480 x 320, so 960 x 640 gives {2, 2}.
void FlickHandler::Start() {
    width = static_cast<float>(ctx().screenWidth());
    height = static_cast<float>(ctx().screenHeight());
    factor = {width / 480.0f, height / 320.0f};
    ctx().input().multiTouchEnabled = false;
    SetEnabled(false);
}

void FlickHandler::OnGameStart() {
    EventManager::Subscribe(Ev::OnPause, GE::Of<&FlickHandler::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&FlickHandler::OnResume>(this));
}

void FlickHandler::OnStartGamePlay() {
    SetEnabled(true);
    meinputstate = geInputState::selectBall;
    _SelectedBall.reset();
}

void FlickHandler::OnPause() {
    // A ball in throwball has been released but not yet pushed, since Throw normally waits for the
    // next Update; it is launched now so that the pause does not swallow the throw. A ball still
    // in hand is let go instead.
    switch (meinputstate) {
        case geInputState::throwball: Throw(); break;
        case geInputState::idle:
        case geInputState::ballholding: DropHold(); break;
        default: break;
    }
    SetEnabled(false);
}
void FlickHandler::OnResume() {}

void FlickHandler::DropHold() {
    // The ball stays kinematic where it hangs and can be taken again.
    InitInputState(geInputState::selectBall);
    SetCutoff(1.0f);
}
void FlickHandler::OnGameOver() {}

engine::Vec2 FlickHandler::PressPosition() const { return ctx().input().mouseDownPosition(); }

// The frame time cancels out, so a drag counts the same at any frame rate: 32 pixels on a screen
// 320 high give 0.1 * 50 = 5 times axisScale. A screen without height gives 0.
float FlickHandler::DragOf(float pixels) const {
    // axis × frame time × 50, the axis being pixels / screen height / frame time × axisScale.
    const float h = static_cast<float>(ctx().screenHeight());
    return h > 0.0f ? pixels / h * axisScale * 50.0f : 0.0f;
}

// Sets the state and does its entry work. Entering idle clears the last swipe's length and speed,
// which Hold would otherwise carry into the new one, and makes the ball kinematic so that it hangs
// still while held.
void FlickHandler::InitInputState(geInputState state) {
    meinputstate = state;
    switch (state) {
        case geInputState::ballholding:
            mbisFirstTime = true;
            mfdx = mfdy = 0;
            break;
        case geInputState::idle:
            mfswipelenth = 0;
            mfSpeed = 0;
            if (_SelectedBall)
                if (auto* body = _SelectedBall->GetComponent<engine::RigidBody>()) {
                    body->SetKinematic(true);
                    body->SetUseGravity(false);
                }
            break;
        case geInputState::selectBall:
            _SelectedBall.reset();
            break;
        default:
            break;
    }
}

// Handles one state per call, so a press, the freeze and the first Hold fall in separate frames.
// The camera check here is what lets SelectBall and Release use the main camera unchecked.
void FlickHandler::Update() {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    mrray = camera->ScreenPointToRay(ctx().input().mousePosition());
    switch (meinputstate) {
        case geInputState::selectBall: SelectBall(); break;
        case geInputState::idle: InitInputState(geInputState::ballholding); break;
        case geInputState::ballholding: Hold(); break;
        case geInputState::throwball: Throw(); break;
        case geInputState::defaultstate: break;
    }
}

void FlickHandler::SelectBall() {
    if (!ctx().input().GetMouseButtonDown(0)) return;
    const engine::Camera* camera = engine::Camera::main(scene());
    const engine::Ray ray = camera->ScreenPointToRay(PressPosition());
    const auto hit = ctx().physics().Raycast(ray, std::numeric_limits<float>::infinity(), _Checkball);
    if (!hit || !hit->gameObject) return;
    engine::GameObject& ball = *hit->gameObject;
    const bool byTag = ball.CompareTag("Ball");
    const bool byName = ball.name() == "BasketBall";
    if (!byTag && !byName) return;
    _SelectedBall = engine::Handle<engine::GameObject>(&ball);
    // Hold first runs two updates after the press; measuring from the press position keeps the
    // movement made in between.
    lastRead_ = PressPosition();
    mvtouchStart = ball.transform().position();
    mqballrotation = ball.transform().localRotation();
    InitInputState(geInputState::idle);
}

void FlickHandler::Hold() {
    auto& input = ctx().input();
    if (!_SelectedBall) {  // the held ball was destroyed: take the next one
        DropHold();
        return;
    }
    // A cancelled gesture (the app went away with the finger down) was never
    // finished by the player: its release throws nothing, whatever the drag.
    if (input.mouseReleaseCanceled()) {
        DropHold();
        return;
    }
    if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
        const engine::Vec2 pointer = input.mousePosition();
        mfdx += DragOf(pointer.x - lastRead_.x);
        mfdy += DragOf(pointer.y - lastRead_.y);
        lastRead_ = pointer;
        float bar = 1.0f;
        // The length changes only while the drag counts. Sums of (3, 4) give 5, and if the drag
        // then strays sideways the length stays at its last value while the bar goes back to 1.
        if (DragCounts(mfdx, mfdy)) {
            mfswipelenth = std::sqrt(mfdx * mfdx + mfdy * mfdy);
            // MoveTowards(reducer, full, length / 50).
            const float step = mfswipelenth / 50.0f;
            // Moves from the reducer towards full without passing it: from 1 towards 0, a length
            // of 20 gives a step of 0.4 and a bar of 0.6.
            bar = mfPowerupreducer > mfPowerUpfull ? std::max(mfPowerUpfull, mfPowerupreducer - step)
                                                   : std::min(mfPowerUpfull, mfPowerupreducer + step);
        }
        SetCutoff(bar);

        engine::Transform& ball = _SelectedBall->transform();
        if (_Baskethoop) {
            const Vec3 h = _Baskethoop->transform().position();
            // u points from the ball to the hoop, so the three speeds aim 0.2 short of the hoop,
            // 0.7 beyond it and almost exactly at it. They are worked out again on each pass
            // because ball and hoop may have moved.
            const Vec3 u = engine::SafeNormalize(h - ball.position());
            mfminSpeed = InitialVelocity(h - 0.2f * u, ball, _Throwangle);
            mfmaxSpeed = InitialVelocity(h + 0.7f * u, ball, _Throwangle);
            mfaccSpeed = InitialVelocity(h + 0.005f * u, ball, _Throwangle);
        }
        const float length = mfswipelenth;
        if (length < 15.0f) {
            mfSpeed = mfminSpeed;
            mswipecolor = kYellow;
        } else if (length < 25.0f) {
            mfSpeed = mfaccSpeed;
            mswipecolor = kGreen;
        } else if (length > 25.0f) {
            mfSpeed = mfmaxSpeed;
            mswipecolor = kRed;
        }
    }
    // A length above 40 releases the ball even with the button still down.
    if ((input.GetMouseButtonUp(0) || mfswipelenth > 40.0f) && _SelectedBall) Release();
}

void FlickHandler::Release() {
    const engine::Camera* camera = engine::Camera::main(scene());
    const engine::Vec2 pointer = ctx().input().mousePosition();
    // The depth depends on the camera's z: a camera at z = -10 gives 10.
    const float depth = camera->transform().position().z + 20.0f;
    mvtouchEnd = camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
    const Vec3 n = engine::SafeNormalize(mvtouchEnd - _SelectedBall->transform().position());
    // h is not brought back to unit length, so a steep line from ball to pointer weakens the
    // throw: n = (0, 0.6, 0.8) leaves 0.8 of mfSpeed. Turning h by the angle keeps its length.
    const Vec3 h{n.x, 0.0f, n.z};
    // h raised towards up by the projection angle (Rodrigues about h × up; k ⟂ h).
    const Vec3 k = engine::SafeNormalize(glm::cross(h, Vec3{0, 1, 0}));
    const float a = _Projectileangle * kDegToRad;
    mvthrowDirection = h * std::cos(a) + glm::cross(k, h) * std::sin(a);
    mvrequiredspeed = mvthrowDirection * mfSpeed;

    auto* body = _SelectedBall->GetComponent<engine::RigidBody>();
    // Sums of (0, 4) count as a drag but are shorter than 5, so nothing is thrown; the ball stays
    // kinematic and can be picked again.
    if (DragCounts(mfdx, mfdy) && mfswipelenth >= 5.0f && body) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        meinputstate = geInputState::throwball;
        return;
    }
    meinputstate = geInputState::selectBall;
    _SelectedBall.reset();
    SetCutoff(1.0f);
}

void FlickHandler::Throw() {
    // The ball may have been destroyed since Release.
    if (!_SelectedBall) {
        InitInputState(geInputState::selectBall);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->BallFickingSoundEvent();
    if (auto* body = _SelectedBall->GetComponent<engine::RigidBody>()) {
        // Multiplying by the mass makes the change in velocity equal mvrequiredspeed whatever the
        // ball weighs.
        body->AddImpulse(mvrequiredspeed * body->mass);
        auto& random = ctx().random();
        // Drawn in x, y, z order; another order or number of draws would shift what later users of
        // this random source get.
        const int a = random.Range(50, 100);
        const int b = random.Range(50, 100);
        const int c = random.Range(50, 100);
        body->AddTorque({static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
    }
    const int layer = ctx().physics().LayerIndex("SelectedBall");
    if (layer >= 0) _SelectedBall->SetLayer(layer);
    SetCutoff(1.0f);
    _SelectedBall->SetName("FlickedBall");
    _SelectedBall.reset();
    meinputstate = geInputState::selectBall;
}

void FlickHandler::SetCutoff(float value) {
    if (!_Powerbar) return;
    auto* renderer = _Powerbar->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    // Hold calls this on every update, so an unchanged value returns early and the trace records
    // changes only.
    if (renderer->material->HasProperty("_Cutoff") && renderer->material->GetFloat("_Cutoff") == value) return;
    renderer->material->SetFloat("_Cutoff", value);
    auto& trace = ctx().trace();
    if (trace.enabled())
        trace.Emit("material", {{"object", _Powerbar->name()}, {"property", "_Cutoff"}, {"value", value}});
}

// Solves the projectile equation for the launch speed that reaches the target at pfangle degrees,
// with separate forms for a target above the object and one level or below. A level target 10 away
// at 45 degrees gives v2 = 10 * 9.81 / 1 = 98.1, a speed of about 9.9.
float FlickHandler::InitialVelocity(Vec3 pvtargetPoint, engine::Transform& ptobjectToMove, float pfangle) {
    const Vec3 p = ptobjectToMove.position();
    const Vec3 toTarget = pvtargetPoint - p;
    const Vec3 flat{toTarget.x, 0.0f, toTarget.z};
    const float d = glm::length(toTarget);
    float alpha = 0.0f;  // elevation in degrees, 0..90
    if (d > 0.0f) {
        // Rounding can push the ratio just past 1, where acos would return NaN.
        const float c = std::clamp(glm::length(flat) / d, 0.0f, 1.0f);
        alpha = std::acos(c) / kDegToRad;
    }
    // Evaluating turns the object to face the target and pitches it; the
    // held ball ends every evaluation in the rotation it was selected with.
    if (engine::GameObject* held = _SelectedBall.get()) held->transform().SetLocalRotation(mqballrotation);

    const float a = alpha * kDegToRad;
    const float t = pfangle * kDegToRad;
    float v2 = 0.0f;
    if (pvtargetPoint.y > p.y) {
        const float g = std::abs(ctx().physics().gravity().y);
        const float den = std::sin(2.0f * t - a) - std::sin(a);
        // Here the line to the target runs along the throw angle itself, for example both at 45
        // degrees, and no finite speed reaches it; 0 stands for no solution.
        if (std::abs(den) < 1e-6f) return 0.0f;
        v2 = std::cos(a) * std::cos(a) * d * g / den;
    } else {
        const float den = std::sin(2.0f * t + a) + std::sin(a);
        if (std::abs(den) < 1e-6f) return 0.0f;
        v2 = d * 9.81f * std::cos(a) * std::cos(a) / den;
    }
    const float v = std::sqrt(std::abs(v2));
    return std::isfinite(v) ? v : 0.0f;
}
