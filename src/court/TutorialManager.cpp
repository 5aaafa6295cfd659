/*
 * Shows a finger that slides upward from the ball over and over. bindBall creates it and starts
 * the cycle, FixedUpdate moves it, and SetNotRookie tells GameSystem and removes it. The path is
 * kept in screen pixels, which PlaceFinger converts for the element's parent.
 */
#include "court/TutorialManager.h"

#include "court/GameSystem.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

#include <algorithm>

namespace {

constexpr float kRestBefore = -0.2f;  // the slide parameter starts here: a short rest on the ball
constexpr float kCycleEnd = 1.2f;     // and wraps here, after a short rest at the top

}  // namespace

void TutorialManager::Awake() { slot_.RegisterUnique(this); }

void TutorialManager::bindBall(engine::GameObject* _ball) {
    ball = engine::Handle<engine::GameObject>(_ball);
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!_ball || !camera || !fingerPrefab) {
        ctx().log().Error("TutorialManager: no ball, camera or finger template; no tutorial shown");
        return;
    }
    // Binding another ball replaces the finger, so two are not shown at once.
    if (engine::GameObject* old = finger.get()) scene().Destroy(old);
    const engine::Vec3 p = camera->WorldToScreenPoint(_ball->transform().position());
    finger = engine::Handle<engine::GameObject>(&scene().Instantiate(*fingerPrefab, gameInfoTransform));
    PlaceFinger(p);
    targetPos = p + engine::Vec3{0, kSlideHeight, 0};
    // The path is fixed at binding time; the finger does not follow a ball that moves later.
    startPos = p;
    tutorialPhase = PHASE_KICK;
    timer = kRestBefore;
}

void TutorialManager::FixedUpdate() {
    if (tutorialPhase != PHASE_KICK) return;
    const float t = timer + ctx().time().fixedDeltaTime * speed;
    timer = t < kCycleEnd ? t : kRestBefore;
    // The clamp makes the rests: -0.2 to 0 all give the start and 1 to 1.2 the top. At speed 1 a
    // cycle takes 1.4 s.
    PlaceFinger(engine::Lerp(startPos, targetPos, std::clamp(timer, 0.0f, 1.0f)));
}

void TutorialManager::SetNotRookie() {
    if (auto* game = GameSystem::Instance()) game->SetNotRookie();
    if (engine::GameObject* shown = finger.get()) scene().Destroy(shown);
    finger.reset();
    tutorialPhase = PHASE_IDLE;
}

void TutorialManager::PlaceFinger(engine::Vec3 screenPoint) {
    engine::GameObject* shown = finger.get();
    if (!shown) return;
    auto* rect = shown->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The element's point is its pivot; move it by the pixel difference,
    // converted to the canvas units its parent lays it out in.
    const engine::Rect now = rect->ScreenRect();
    // A left edge at 100, width 80 and pivot 0.5 put the point at 140.
    const engine::Vec2 at{now.x + now.width * rect->pivot.x, now.y + now.height * rect->pivot.y};
    const engine::Vec2 delta = engine::Vec2{screenPoint.x, screenPoint.y} - at;
    float pixelsPerUnit = 1.0f;
    if (auto* canvas = shown->GetComponentInParent<engine::Canvas>()) pixelsPerUnit = canvas->scaleFactor();
    // The parent's own scale already includes its ancestors'. With 2 pixels per unit, a 60 pixel
    // difference becomes a local move of 30.
    if (engine::GameObject* parent = shown->parent()) pixelsPerUnit *= parent->transform().lossyScale().x;
    // A zero scale would make the division below meaningless, so the finger stays where it is.
    if (pixelsPerUnit <= 0.0f) return;
    engine::Transform& t = shown->transform();
    const engine::Vec3 local = t.localPosition();
    t.SetLocalPosition({local.x + delta.x / pixelsPerUnit, local.y + delta.y / pixelsPerUnit, local.z});
}
