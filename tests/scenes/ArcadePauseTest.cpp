// Pausing the arcade at the moments a player's hand really meets it: in the
// frame a throw is accepted (a release, or a drag long enough to throw by
// itself, with Pause or the back key in the same frame), in the frames
// before play starts, and in the middle of a hold that is let go during the
// pause. Every case leaves the throw either done or undone, the clock
// honest, and a ball to play afterwards.
#include "ArcadeRun.h"

#include "arcade/FlickHandler.h"
#include "arcade/TimeManaging.h"
#include "arcade/UIManager.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeBall.h"
#include "scenes/ArcadeDirector.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using UIState = UIManager::UIState;

UIState Menu() { return UIManager::instance()->uistate; }

scenes::ArcadeDirector& Director(engine::Engine& e) {
    return *e.scene().Find("ArcadeDirector")->GetComponent<scenes::ArcadeDirector>();
}

engine::Vec2 OnScreen(engine::Engine& e, const engine::GameObject& o) {
    const engine::Vec3 p = engine::Camera::main(e.scene())->WorldToScreenPoint(o.transform().position());
    return {p.x, p.y};
}

// How the pause comes: the on-screen button, or the back key (Escape).
enum class PauseBy { Button, BackKey };

void AskPause(ArcadeRun& run, PauseBy by, const char* label = "Pause") {
    if (by == PauseBy::Button) run.player().gui().Press(label);
    else run.engine().input().QueueBack();
}

// Starts a game and presses on the hanging ball at `at`; after the two
// frames that take it, the ball is held. Null when no ball came.
engine::GameObject* StartAndTakeTheBall(ArcadeRun& run, engine::Vec2& at) {
    auto& player = run.player();
    if (!player.StartGame()) return nullptr;
    engine::GameObject* ball = player.HangingBall();
    if (!ball) return nullptr;
    at = OnScreen(run.engine(), *ball);
    run.engine().input().QueueMouseDown(at);
    player.Frames(2);
    return ball;
}

int Count(const std::string& trace, const char* ev) {
    return static_cast<int>(trace_query::Find(trace_query::Parse(trace), ev).size());
}

// The frame that accepts the throw also pauses; after the resume the ball
// that was thrown is judged and a new one hangs.
TEST(ArcadePauseTest, APauseInTheFrameAThrowIsAcceptedLeavesTheThrowDone) {
    struct Case {
        const char* name;
        bool longDrag;  // thrown by a drag past 40 instead of a release
        PauseBy by;
    };
    const Case cases[] = {{"release, Pause button", false, PauseBy::Button},
                          {"release, back key", false, PauseBy::BackKey},
                          {"long drag, Pause button", true, PauseBy::Button},
                          {"long drag, back key", true, PauseBy::BackKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string trace;
        ArcadeRun run(5, &trace);
        auto& player = run.player();
        auto& input = run.engine().input();
        engine::Vec2 at{0, 0};
        engine::GameObject* ball = StartAndTakeTheBall(run, at);
        ASSERT_NE(ball, nullptr);
        const float step = player.PixelsFor(c.longDrag ? 45.0f : 20.0f);
        if (c.longDrag) {
            input.QueueMouseMove(at + engine::Vec2{0, step});
        } else {
            input.QueueMouseMove(at + engine::Vec2{0, step});
            player.Frame();
            input.QueueMouseUp();
        }
        AskPause(run, c.by);
        player.Frame();
        ASSERT_EQ(Menu(), UIState::PauseScreen);
        if (c.longDrag) input.QueueMouseUp();  // the finger lifts during the pause
        engine::Handle<scenes::ArcadeBall> thrown(ball->GetComponent<scenes::ArcadeBall>());
        const engine::Vec3 heldAt = ball->transform().position();
        player.Frames(90);
        EXPECT_EQ(Count(trace, "impulse"), 1) << "the accepted throw is done in the pause";
        ASSERT_TRUE(thrown);
        EXPECT_EQ(ball->name(), "FlickedBall");
        EXPECT_EQ(ball->transform().position(), heldAt) << "the ball moved during the pause";
        AskPause(run, c.by, "Resume");
        player.Frame();
        ASSERT_EQ(Menu(), UIState::GamePlayScreen);
        for (int n = 0; n < 400 && thrown && !thrown->judged; ++n) player.Frame();
        EXPECT_EQ(Count(trace, "judged"), 1) << "the thrown ball was never judged";
        if (!c.longDrag) {
            EXPECT_EQ(Director(run.engine()).score(), 2) << "the paused green throw did not score";
        }
        ASSERT_TRUE(player.WaitForBall()) << "no ball came after the paused throw";
        EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
        EXPECT_TRUE(player.Follow().judged);
    }
}

// A pause asked for in either of the frames between "TaptoStart" and the
// start of play is refused; the countdown starts with play and counts
// only unpaused time.
TEST(ArcadePauseTest, NoPauseBeforePlayStartsAndTheClockStaysHonest) {
    for (const PauseBy by : {PauseBy::Button, PauseBy::BackKey})
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(std::string(by == PauseBy::Button ? "button" : "back key") + ", frame " +
                         std::to_string(frame));
            ArcadeRun run(5);
            auto& player = run.player();
            player.Frame();
            player.Press("Start");
            player.Press("Play");
            player.gui().Press("TaptoStart");
            player.Frame();
            for (int k = 0; k < frame; ++k) player.Frame();
            AskPause(run, by);
            player.Frame();
            // Whatever the pause did, the flick input is never on behind the pause screen.
            for (int k = 0; k < 60; ++k) {
                player.Frame();
                if (Menu() == UIState::PauseScreen) {
                    ASSERT_FALSE(FlickHandler::instance()->isActiveAndEnabled());
                }
            }
            if (Menu() == UIState::PauseScreen) {
                AskPause(run, by, "Resume");
                player.Frame();
            }
            player.Frames(30);
            ASSERT_EQ(Menu(), UIState::GamePlayScreen);
            const TimeManaging* countdown = TimeManaging::instance();
            ASSERT_NE(countdown, nullptr);
            EXPECT_LE(countdown->_Countdown, countdown->_Count);
            EXPECT_GT(countdown->_Countdown, countdown->_Count - 3.0f);
            ASSERT_TRUE(player.WaitForBall());
            EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
        }
}

// A hold that the pause interrupts is dropped: the ball stays where it hangs,
// a release during the pause throws nothing, and after the resume a tap
// elsewhere does not throw it either; a new flick does.
TEST(ArcadePauseTest, AHoldInterruptedByAPauseIsDropped) {
    for (const PauseBy by : {PauseBy::Button, PauseBy::BackKey}) {
        SCOPED_TRACE(by == PauseBy::Button ? "button" : "back key");
        std::string trace;
        ArcadeRun run(5, &trace);
        auto& player = run.player();
        auto& input = run.engine().input();
        engine::Vec2 at{0, 0};
        engine::GameObject* ball = StartAndTakeTheBall(run, at);
        ASSERT_NE(ball, nullptr);
        for (int k = 1; k <= 3; ++k) {
            input.QueueMouseMove(at + engine::Vec2{0, player.PixelsFor(6.0f) * k});
            player.Frame();
        }
        AskPause(run, by);
        player.Frame();
        ASSERT_EQ(Menu(), UIState::PauseScreen);
        input.QueueMouseUp();
        player.Frames(30);
        AskPause(run, by, "Resume");
        player.Frames(2);
        ASSERT_EQ(Menu(), UIState::GamePlayScreen);
        // A tap far from the ball.
        input.QueueMouseDown({at.x + 300.0f, at.y + 600.0f});
        player.Frame();
        input.QueueMouseUp();
        player.Frames(10);
        EXPECT_EQ(Count(trace, "impulse"), 0) << "a throw came from the tap";
        EXPECT_EQ(player.HangingBall(), ball) << "the ball did not stay where it hangs";
        const auto* bar = run.engine().scene().Find("PowerBar")->GetComponent<engine::MeshRenderer>();
        EXPECT_FLOAT_EQ(bar->material->GetFloat("_Cutoff", -1), 1.0f) << "the power bar kept the dropped drag";
        ASSERT_TRUE(player.WaitForBall());
        EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
        EXPECT_TRUE(player.Follow().goal);
        EXPECT_EQ(Director(run.engine()).score(), 2);
    }
}

}  // namespace
