/*
 * Reads the pointer once a frame and passes a recognised swipe to GameSystem::OnShoot. Update lets
 * press and release events start or clear the drag, then tests the ball, then adds the frame's
 * position and time, and only then judges the throw. Each step uses what the earlier ones have
 * just set, so their order matters. resetToZero ends a drag after a release or a throw, and only a
 * new press starts another.
 */
#include "court/TouchManager.h"

#include "court/GameSystem.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"
#include "engine/Trace.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// The recent motion must point upward: between 30 and 150 degrees.
constexpr float kMinAngle = 0.5235988f;
constexpr float kMaxAngle = 2.617994f;

bool IsTouchEnd(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

void TouchManager::Awake() { instance.RegisterUnique(this); }

void TouchManager::Start() { decisionFrame.fill(engine::Vec2{0, 0}); }

void TouchManager::Update() {
    tap = false;
    if (!enabled) return;
    const engine::Input& input = ctx().input();

    if (input.GetMouseButtonDown(0)) {
        tap = true;
        isDraging = true;
        startTouch = input.mouseDownPosition();
        resetDesicionFrame(startTouch);
    } else if (input.GetMouseButtonUp(0)) {
        resetToZero();
    }

    const bool touching = input.touchCount() > 0;
    if (touching) {
        const engine::Touch& first = input.GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) {
            tap = true;
            isDraging = true;
            startTouch = first.pressPosition;
            resetDesicionFrame(startTouch);
        } else if (IsTouchEnd(first.phase)) {
            resetToZero();
        }
    }

    // Stays true for the rest of the drag once found, so no more rays are cast until resetToZero
    // clears it.
    if (!hasKickOnBall) hasKickOnBall = isKickOnBall();
    if (tap) {
        // Taken in the press frame only: a drag that reaches the ball later can still throw, but
        // is not counted as rejected.
        startedOnBall_ = hasKickOnBall;
        rejectedThisDrag_ = false;
    }

    swipeDelta = engine::Vec2{0, 0};
    if (isDraging) {
        if (touching) {
            const engine::Vec2 at = input.GetTouch(0).position;
            swipeDelta = at - startTouch;
            updateDesicionFrame(at);
        } else if (input.GetMouseButton(0)) {
            const engine::Vec2 at = input.mousePosition();
            swipeDelta = at - startTouch;
            updateDesicionFrame(at);
        }
        timer += ctx().time().deltaTime;
    }

    if (isValidSwipe() && hasKickOnBall) {
        engine::Vec2 sum{0, 0};
        // The neighbouring differences cancel out, leaving the newest sample minus the oldest:
        // heights 30, 20 and 5 give 10 + 15 = 25, which is 30 - 5.
        for (int i = 0; i < dfSampleNumber - 1; ++i) sum += decisionFrame[i] - decisionFrame[i + 1];
        decisionDir = sum;
        char line[64];
        std::snprintf(line, sizeof line, "(%.1f, %.1f)", decisionDir.x, decisionDir.y);
        ctx().log().Write(line);
        if (auto* game = GameSystem::Instance()) game->OnShoot({decisionDir.x, decisionDir.y, 0});
        // Ends the drag while the pointer is still down, so holding on cannot throw again.
        resetToZero();
    }

    // Comes after the throw check, whose reset clears startedOnBall_, so a drag that has thrown is
    // not counted here as well.
    if (isDraging && startedOnBall_ && !rejectedThisDrag_ && timer >= timeThreshold) {
        rejectedThisDrag_ = true;
        ++rejectedSwipes_;
        auto& trace = ctx().trace();
        if (trace.enabled()) {
            trace.Emit("swipe_rejected", {{"held", timer}});
        }
    }
}

void TouchManager::resetDesicionFrame(engine::Vec2 origin) {
    // With every sample at the press point, the direction is measured from the press through the
    // first 14 updates; after that the oldest sample moves along with the drag.
    decisionFrame.fill(origin);
    decisionDir = engine::Vec2{0, 0};
}

void TouchManager::updateDesicionFrame(engine::Vec2 currentPosition) {
    // Runs from the old end down, so each sample is copied before it is overwritten.
    for (int i = dfSampleNumber - 1; i > 0; --i) decisionFrame[i] = decisionFrame[i - 1];
    decisionFrame[0] = currentPosition;
    decisionDir = decisionFrame[0] - decisionFrame[dfSampleNumber - 1];
}

bool TouchManager::isValidSwipe() const {
    // No motion gives angle 0 and downward motion a negative one, so both fail. A direction of
    // (50, 100) gives about 1.11 and passes; (100, 50) gives about 0.46 and fails.
    const float angle = std::atan2(decisionDir.y, decisionDir.x);
    return std::hypot(swipeDelta.x, swipeDelta.y) > lengthThreshold && angle > kMinAngle &&
           angle < kMaxAngle && timer < timeThreshold;
}

bool TouchManager::isKickOnBall() const {
    if (!isDraging) return false;
    const engine::Input& input = ctx().input();
    // In the press frame the pointer was at the press point before this
    // frame's moves took it on; both places were passed over.
    const bool touchBegan = input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
    if (input.GetMouseButtonDown(0) || touchBegan) {
        const engine::Vec2 mouse = input.GetMouseButtonDown(0) ? input.mouseDownPosition() : input.mousePosition();
        if (PointerOnBall(mouse, touchBegan ? input.GetTouch(0).pressPosition : input.GetTouch(0).position))
            return true;
    }
    return PointerOnBall(input.mousePosition(), input.GetTouch(0).position);
}

bool TouchManager::PointerOnBall(engine::Vec2 mouse, engine::Vec2 touch) const {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return false;
    const engine::PhysicsWorld& physics = ctx().physics();
    auto hit = physics.Raycast(camera->ScreenPointToRay(mouse));
    if (!hit) {
        // Without a touch there is no second place to try, so the mouse ray's miss is final.
        if (ctx().input().touchCount() == 0) return false;
        hit = physics.Raycast(camera->ScreenPointToRay(touch));
        if (!hit) return false;
    }
    return hit->gameObject && hit->gameObject->CompareTag("Ball");
}

void TouchManager::resetToZero() {
    timer = 0.0f;
    isDraging = false;
    hasKickOnBall = false;
    startedOnBall_ = false;
    rejectedThisDrag_ = false;
    swipeDelta = engine::Vec2{0, 0};
    startTouch = engine::Vec2{0, 0};
    resetDesicionFrame(engine::Vec2{0, 0});
}
