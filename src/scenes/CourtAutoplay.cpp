/*
 * Plays the court one throw at a time by queuing pointer events, stepping the engine and counting
 * verdicts read from its log. Swipe stores the state a throw needs: its ball, its launch time and
 * the goal and miss counts before it. Follow compares later counts with those, so it has to run
 * after a Swipe and before the next one; ThrowAt chains the two. Game time advances here only
 * through Frame, so every timeout is measured in simulated seconds.
 */
#include "scenes/CourtAutoplay.h"

#include "court/GameSystem.h"
#include "court/TouchManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "host/JavaActivityEmulator.h"
#include "host/LifeManager.h"
#include "scenes/CourtGeometry.h"

#include <cmath>
#include <string_view>

namespace scenes {

// Counted from the log, so the sink stays valid even if the engine outlives us.
struct CourtAutoplay::Outcomes {
    long goals = 0;
    long misses = 0;
};

CourtAutoplay::CourtAutoplay(engine::Engine& engine)
    : engine_(&engine), outcomes_(std::make_shared<Outcomes>()) {
    std::weak_ptr<Outcomes> weak = outcomes_;
    engine.log().AddSink([weak](std::string_view line) {
        // Nothing here removes the sink from the log. Once the counters are gone, lock() gives
        // null and the line is ignored.
        auto o = weak.lock();
        if (!o) return;
        // The whole line must match, so a longer message that merely contains the word is not
        // counted.
        if (line == "Goal") ++o->goals;
        else if (line == "Miss") ++o->misses;
    });
}

CourtAutoplay::~CourtAutoplay() = default;

void CourtAutoplay::Frame() { engine_->Frame(engine_->FixedFrameTime()); }

int CourtAutoplay::WaitingBallType() const {
    auto* game = GameSystem::Instance();
    return game && game->GetBall() ? game->GetBallType() : -1;
}

bool CourtAutoplay::WaitForBall(double timeout) {
    const double until = engine_->time().time + timeout;
    // The clock is tested before the ball, so a timeout of zero returns false even when a ball is
    // already waiting.
    while (engine_->time().time < until) {
        auto* game = GameSystem::Instance();
        auto* touch = TouchManager::Instance();
        if (game && touch && game->GetBall() && touch->isEnabled()) return true;
        Frame();
    }
    return false;
}

void CourtAutoplay::TopUpHp() {
    auto* lives = quillfern::core::LifeManager::Instance();
    auto* host = quillfern::core::JavaActivityEmulator::Instance();
    if (lives && host && lives->GetNumLife() <= 1) host->ShowLuckyDialog();
}

CourtAutoplay::Throw CourtAutoplay::ThrowAt(float angleDegrees, double timeout, SwipeHand hand) {
    // The result can be dropped because Follow returns at once when the swipe did not launch the
    // ball.
    Swipe(angleDegrees, kSwipeLength, hand);
    return Follow(timeout);
}

bool CourtAutoplay::Swipe(float angleDegrees, float length, SwipeHand hand) {
    // Cleared before the early return below, so a Follow after a failed swipe cannot report the
    // previous throw.
    pending_ = Throw{};
    ball_.reset();
    launchedAt_ = -1.0;
    auto* game = GameSystem::Instance();
    auto* camera = engine::Camera::main(engine_->scene());
    engine::GameObject* ballObject = game ? game->GetBall() : nullptr;
    if (!ballObject || !camera) return false;

    engine::Handle<engine::RigidBody> body(ballObject->GetComponent<engine::RigidBody>());
    ball_ = body;
    pending_.ballType = game->GetBallType();
    pending_.side = ballObject->transform().position().x - game->GetHoopPosition().x;
    // Taken before the press, so a verdict logged during the swipe's own frames still counts for
    // this throw.
    goalsBefore_ = outcomes_->goals;
    missesBefore_ = outcomes_->misses;

    const engine::Vec3 onScreen = camera->WorldToScreenPoint(ballObject->transform().position());
    const engine::Vec2 from{onScreen.x, onScreen.y};
    const float a = angleDegrees * engine::kPi / 180.0f;
    // The default 420 pixels over 6 frames give 70 pixels a frame; at 90 degrees that is all
    // upward.
    const engine::Vec2 step = engine::Vec2{std::cos(a), std::sin(a)} * (length / kSwipeFrames);
    // The launch happens in the frame tick, so the clock at the start of
    // that frame is its moment.
    auto noteLaunch = [&] {
        if (launchedAt_ < 0 && body && !body->isKinematic()) launchedAt_ = engine_->time().time;
    };

    auto& input = engine_->input();
    const auto press = [&](engine::Vec2 at) {
        if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Began, at);
        else input.QueueMouseDown(at);
    };
    const auto move = [&](engine::Vec2 to) {
        if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Moved, to);
        else input.QueueMouseMove(to);
    };
    press(from);
    int i = 1;
    // This uses up step 1, leaving the loop steps 2 to 6, so a full drag has the same length
    // either way.
    if (hand.moveInPressFrame) move(from + step * static_cast<float>(i++));
    Frame();
    noteLaunch();
    // The drag stops at the first launch seen, so it may end short of the full length.
    for (; i <= kSwipeFrames && launchedAt_ < 0; ++i) {
        move(from + step * static_cast<float>(i));
        Frame();
        noteLaunch();
    }
    // The counter is one past the last move, so the release lands where the pointer already is:
    // after a full drag it is 7 and the end is step 6.
    const engine::Vec2 end = from + step * static_cast<float>(i - 1);
    if (hand.touch) input.QueueTouch(0, engine::TouchPhase::Ended, end);
    else input.QueueMouseUp();
    Frame();
    pending_.launched = launchedAt_ >= 0;
    return pending_.launched;
}

CourtAutoplay::Throw CourtAutoplay::Follow(double timeout) {
    Throw result = pending_;
    if (!result.launched) return result;
    auto decided = [&] { return outcomes_->goals != goalsBefore_ || outcomes_->misses != missesBefore_; };
    auto* game = GameSystem::Instance();
    const engine::Vec3 ring = (game ? game->GetHoopPosition() : CourtGeometry::kHoopPosition) +
                              engine::Vec3{0, CourtGeometry::kRingHeight, 0};
    engine::Vec3 last = ball_ ? ball_->transform().position() : engine::Vec3{0, 0, 0};
    while (!decided() && engine_->time().time - launchedAt_ < timeout) {
        Frame();
        // A ball that is gone can no longer be sampled, but frames must go on until the verdict or
        // the timeout.
        if (!ball_) continue;
        const engine::Vec3 now = ball_->transform().position();
        if (last.y >= ring.y && now.y < ring.y) {
            // The test above guarantees a positive divisor. Falling from 3.30 to 3.10 past a ring
            // at 3.22 gives 0.08 / 0.20, so the crossing lies 40% of the way along. A later
            // crossing overwrites an earlier one.
            const engine::Vec3 at = last + (now - last) * ((last.y - ring.y) / (last.y - now.y));
            result.ringCrossing = std::hypot(at.x - ring.x, at.z - ring.z);
        }
        last = now;
    }
    // After a timeout both flags stay false, and the flight time is simply how long the throw was
    // followed.
    result.judged = decided();
    result.goal = outcomes_->goals != goalsBefore_;
    result.flightSeconds = engine_->time().time - launchedAt_;
    // A second Follow without a new Swipe then returns an unlaunched throw at once.
    pending_ = Throw{};
    return result;
}

}  // namespace scenes
