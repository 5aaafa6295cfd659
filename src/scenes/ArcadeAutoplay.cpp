/*
 * Drives the arcade by queuing input and then running engine frames, so each step is seen by the
 * game before the next. StartGame must come first to reach a hanging ball; Flick then throws it
 * and remembers it in thrown_, and Follow consumes that handle to report the outcome. Timeouts
 * count engine time, not wall-clock time.
 */
#include "scenes/ArcadeAutoplay.h"

#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeBall.h"

namespace scenes {

ArcadeAutoplay::ArcadeAutoplay(engine::Engine& engine)
    : engine_(&engine), gui_(std::make_unique<engine::ScriptedGui>(engine)) {
    engine_->SetGui(gui_.get());
}

// Detaches the GUI before gui_ is destroyed, so the engine keeps no dangling pointer.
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
    // The state is checked before a frame is run, so a ball that is already ready returns at once.
    while (engine_->time().time < until) {
        const FlickHandler* flick = FlickHandler::instance();
        if (HangingBall() && flick && flick->isActiveAndEnabled() && flick->meinputstate == geInputState::selectBall)
            return true;
        Frame();
    }
    return false;
}

float ArcadeAutoplay::LengthOf(float pixels) const {
    const float h = static_cast<float>(engine_->screenHeight());
    // One of the 8 drag frames does not count: 800 pixels on a screen 1400 high give 800 × 7/8 /
    // 1400 = 0.5, then times kAxisScale × 50.
    return pixels * (kDragFrames - 1) / kDragFrames / h * FlickHandler::kAxisScale * 50.0f;
}

// LengthOf is linear in pixels, so dividing by the length of one pixel inverts it.
float ArcadeAutoplay::PixelsFor(float length) const { return length / LengthOf(1.0f); }

bool ArcadeAutoplay::Flick(engine::Vec2 delta, SwipeHand hand) {
    engine::GameObject* ball = HangingBall();
    const engine::Camera* camera = engine::Camera::main(engine_->scene());
    if (!ball || !camera) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
    const engine::Vec2 from{p.x, p.y};
    // The ball may be destroyed during the frames below; the handle lets the end of the function
    // test for that.
    engine::Handle<engine::GameObject> held(ball);
    auto& input = engine_->input();
    const auto move = [&](int k) {
        const engine::Vec2 to = from + delta * (static_cast<float>(k) / kDragFrames);
        if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Moved, to);
        else input.QueueMouseMove(to);
    };
    if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Began, from);
    else input.QueueMouseDown(from);
    // Step k places the pointer at k/8 of the drag, reaching the full delta at 8. With
    // moveInPressFrame, step 1 shares the press frame and the loop begins at 2.
    int k = 1;
    if (hand.moveInPressFrame) move(k++);
    Frame();
    for (; k <= kDragFrames; ++k) {
        move(k);
        Frame();
    }
    if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Ended, from + delta);
    else input.QueueMouseUp();
    Frame();
    Frame();  // the throw tick after the release
    // The new name is the sign that the throw happened; on failure thrown_ keeps its earlier
    // value.
    if (!held || held->name() != "FlickedBall") return false;
    thrown_ = held;
    thrownAt_ = engine_->time().time;
    return true;
}

ArcadeAutoplay::Throw ArcadeAutoplay::Follow(double timeout) {
    Throw t;
    // Stays false if the ball is already gone or no flick succeeded since the last Follow, which
    // clears the handle.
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
