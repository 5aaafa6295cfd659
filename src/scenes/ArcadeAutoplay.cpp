/*
 * Plays the arcade scene by feeding scripted button presses and pointer events to the engine and
 * stepping its frames. StartGame gets through the menu to a hanging ball; Flick turns a Gesture
 * into queued input, one step a frame, and remembers the ball if it was thrown; Follow then steps
 * on until that ball is judged. Timeouts are measured on the engine's clock, not in real time.
 */
#include "scenes/ArcadeAutoplay.h"

#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeBall.h"
#include "scenes/CourtBall.h"

#include <algorithm>
#include <cmath>

namespace scenes {

ArcadeAutoplay::ArcadeAutoplay(engine::Engine& engine)
    : engine_(&engine), gui_(std::make_unique<engine::ScriptedGui>(engine)) {
    engine_->SetGui(gui_.get());
}

// Detaches the GUI here because gui_ is destroyed right after this body, which would leave the
// engine with a dangling pointer.
ArcadeAutoplay::~ArcadeAutoplay() { engine_->SetGui(nullptr); }

void ArcadeAutoplay::Frame() { engine_->Frame(engine_->FixedFrameTime()); }

void ArcadeAutoplay::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void ArcadeAutoplay::Press(const std::string& label) {
    gui_->Press(label);
    Frames(2);
}

bool ArcadeAutoplay::StartGame(double timeout) {
    Frame();
    Press("Start");
    Press("Play");
    Press("TaptoStart");
    return WaitForBall(timeout);
}

engine::GameObject* ArcadeAutoplay::HangingBall() const {
    const FlickItemProvider* provider = FlickItemProvider::instance();
    engine::GameObject* ball = provider ? provider->mgGeneratedFlickItem : nullptr;
    if (!ball) return nullptr;
    // The provider's pointer may name a ball already gone: look it up among the live ones.
    for (const auto& o : engine_->scene().objects())
        if (o.get() == ball && !o->destroyPending() && o->name() == "BasketBall") return ball;
    return nullptr;
}

bool ArcadeAutoplay::WaitForBall(double timeout) {
    const double until = engine_->time().time + timeout;
    while (engine_->time().time < until) {
        const FlickHandler* flick = FlickHandler::instance();
        if (HangingBall() && flick && flick->isActiveAndEnabled() && flick->meinputstate == geInputState::selectBall)
            return true;
        Frame();
    }
    return false;
}

// A scaled share of the screen height: with axisScale 1 and a screen 1000 pixels high, 100 pixels
// give 100 / 1000 * 1 * 50 = 5. PixelsFor relies on the result being proportional to `pixels`.
float ArcadeAutoplay::LengthOf(float pixels) const {
    const FlickHandler* flick = FlickHandler::instance();
    const float scale = flick ? flick->axisScale : FlickHandler::kAxisScale;
    return pixels / static_cast<float>(engine_->screenHeight()) * scale * 50.0f;
}

engine::Vec2 ArcadeAutoplay::BallOnScreen() const {
    const engine::GameObject* ball = HangingBall();
    const engine::Camera* camera = engine::Camera::main(engine_->scene());
    if (!ball || !camera) return {0, 0};
    const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
    return {p.x, p.y};
}

engine::Vec2 ArcadeAutoplay::RingOnScreen() const {
    const engine::Camera* camera = engine::Camera::main(engine_->scene());
    const FlickHandler* flick = FlickHandler::instance();
    if (!camera || !flick || !flick->_Baskethoop) return {0, 0};
    const engine::Vec3 p = camera->WorldToScreenPoint(flick->_Baskethoop->transform().position());
    return {p.x, p.y};
}

// Projects the centre and a point one radius along the camera's right axis, so the offset lies
// across the view, and measures the gap. Gives 0 without a ball or camera.
float ArcadeAutoplay::BallRadiusOnScreen() const {
    const engine::GameObject* ball = HangingBall();
    const engine::Camera* camera = engine::Camera::main(engine_->scene());
    if (!ball || !camera) return 0;
    const engine::Vec3 c = ball->transform().position();
    const engine::Vec3 side = camera->transform().right() * CourtBall::kRadius;
    const engine::Vec3 a = camera->WorldToScreenPoint(c);
    const engine::Vec3 b = camera->WorldToScreenPoint(c + side);
    return glm::length(engine::Vec2{b.x - a.x, b.y - a.y});
}

float ArcadeAutoplay::PixelsFor(float length) const { return length / LengthOf(1.0f); }

// The order of the draws is part of the result: reordering them changes the gestures a given seed
// produces.
ArcadeAutoplay::Gesture ArcadeAutoplay::PersonFlick(engine::Random& random, float minLength, float maxLength) const {
    Gesture g;
    // Uniform over the disc: the radius goes with the square root.
    const float r = kPressWithin * BallRadiusOnScreen() * std::sqrt(random.Value());
    const float a = random.Range(0.0f, 2.0f * engine::kPi);
    g.pressOffset = {r * std::cos(a), r * std::sin(a)};
    const engine::Vec2 toRing = RingOnScreen() - BallOnScreen();
    const float line = std::atan2(toRing.y, toRing.x);
    // With the ring straight above the ball the line is at 90 degrees, so the drag points between
    // 85 and 95.
    const float off = random.Range(-kAngleWithin, kAngleWithin) * engine::kPi / 180.0f;
    const float pixels = PixelsFor(random.Range(minLength, maxLength));
    g.delta = {pixels * std::cos(line + off), pixels * std::sin(line + off)};
    g.frames = random.Range(kFewestFrames, kMostFrames + 1);
    g.hand.moveInPressFrame = random.Range(0, 2) == 1;
    return g;
}

bool ArcadeAutoplay::Flick(engine::Vec2 delta, SwipeHand hand) {
    Gesture g;
    g.delta = delta;
    g.hand = hand;
    return Flick(g);
}

bool ArcadeAutoplay::Flick(const Gesture& g) {
    engine::GameObject* ball = HangingBall();
    if (!ball || !engine::Camera::main(engine_->scene())) return false;
    const engine::Vec2 from = BallOnScreen() + g.pressOffset;
    // At least one step, so `move` never divides by zero.
    const int frames = std::max(1, g.frames);
    // A handle rather than the raw pointer, because the ball may be destroyed during the frames
    // run below.
    engine::Handle<engine::GameObject> held(ball);
    auto& input = engine_->input();
    // Each position is computed from the press point, not added up: with a delta of 80 pixels over
    // 8 frames, step 3 lies 30 pixels along.
    const auto move = [&](int k) {
        const engine::Vec2 to = from + g.delta * (static_cast<float>(k) / static_cast<float>(frames));
        if (g.hand.touch) input.QueueTouch(0, engine::TouchPhase::Moved, to);
        else input.QueueMouseMove(to);
    };
    if (g.hand.touch) input.QueueTouch(0, engine::TouchPhase::Began, from);
    else input.QueueMouseDown(from);
    int k = 1;
    // Queued before the first Frame, this step shares the press frame, and the loop then starts at
    // step 2.
    if (g.hand.moveInPressFrame) move(k++);
    Frame();
    for (; k <= frames; ++k) {
        move(k);
        Frame();
    }
    if (g.hand.touch) input.QueueTouch(0, engine::TouchPhase::Ended, from + g.delta);
    else input.QueueMouseUp();
    Frame();
    Frame();  // the throw tick after the release
    // The changed name is the sign of a throw; a ball that still hangs or is gone makes the flick
    // fail.
    if (!held || held->name() != "FlickedBall") return false;
    thrown_ = held;
    thrownAt_ = engine_->time().time;
    return true;
}

// Tests before each frame, so a ball already judged during Flick's last frames is still reported.
// If the ball is destroyed first, the wait ends with judged false. The reset at the end means a
// throw can be followed once.
ArcadeAutoplay::Throw ArcadeAutoplay::Follow(double timeout) {
    Throw t;
    t.launched = static_cast<bool>(thrown_);
    const double until = engine_->time().time + timeout;
    while (thrown_ && engine_->time().time < until) {
        const auto* b = thrown_->GetComponent<ArcadeBall>();
        if (b && b->judged) {
            t.judged = true;
            t.goal = b->goal;
            t.flightSeconds = engine_->time().time - thrownAt_;
            break;
        }
        Frame();
    }
    thrown_.reset();
    return t;
}

}  // namespace scenes
