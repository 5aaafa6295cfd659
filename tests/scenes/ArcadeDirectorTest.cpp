// The arcade scene's own controls, on the whole scene with real physics:
// game over after the last ball in the air, pause and the back key, the
// power-ups, play again and the demo shot.
#include "ArcadeRun.h"

#include "arcade/FlickHandler.h"
#include "arcade/MainGameManager.h"
#include "arcade/PowerUpHandler.h"
#include "arcade/PowerUpsManager.h"
#include "arcade/TimeManaging.h"
#include "arcade/UIManager.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeBall.h"
#include "scenes/ArcadeDirector.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>

namespace {

using UIState = UIManager::UIState;

scenes::ArcadeDirector& Director(engine::Engine& e) {
    return *e.scene().Find("ArcadeDirector")->GetComponent<scenes::ArcadeDirector>();
}

UIState Menu() { return UIManager::instance()->uistate; }

TEST(ArcadeDirectorTest, GameOverWaitsForTheBallInTheAirAndKeepsTheBest) {
    ArcadeRun run(5);
    auto& player = run.player();
    ASSERT_TRUE(player.StartGame());
    TimeManaging* countdown = TimeManaging::instance();
    ASSERT_NE(countdown, nullptr);
    // The clock runs out while the ball flies.
    countdown->_Count = static_cast<float>(run.engine().time().time - countdown->_Timer) + 0.5f;
    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));
    player.Frames(40);
    EXPECT_FALSE(countdown->enabled());
    EXPECT_FALSE(FlickHandler::instance()->enabled());
    EXPECT_EQ(Menu(), UIState::GamePlayScreen) << "game over came before the ball was judged";
    const auto t = player.Follow();
    ASSERT_TRUE(t.judged);
    player.Frames(2);
    EXPECT_EQ(Menu(), UIState::GameOverScreen);
    EXPECT_EQ(MainGameManager::instance()->GetGameOverCount(), 1);
    EXPECT_EQ(run.engine().prefs().GetInt("ArcadeBestScore", -1), t.goal ? 2 : 0);
    player.Frames(60);
    EXPECT_EQ(player.HangingBall(), nullptr) << "no ball after the countdown";

    const engine::GameObject* result = run.engine().scene().Find("ArcadeResult");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->activeInHierarchy());
    player.Press("Play again");
    EXPECT_EQ(Menu(), UIState::SelectionScreen);
    EXPECT_FALSE(result->activeInHierarchy()) << "the last game's score stays over the selection screen";
    player.Press("Play");
    EXPECT_FALSE(result->activeInHierarchy()) << "the last game's score stays over the loading screen";
    player.gui().Press("TaptoStart");
    player.Frame();
    EXPECT_FALSE(result->activeInHierarchy());
    EXPECT_EQ(run.engine().scene().Find("ScoreText")->GetComponent<engine::Text>()->text(), "Score 0")
        << "the last game's score shows before play starts";
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_EQ(Director(run.engine()).score(), 0);
}

TEST(ArcadeDirectorTest, PauseStopsTheFlickAndResumeBringsItBack) {
    ArcadeRun run(5);
    auto& player = run.player();
    ASSERT_TRUE(player.StartGame());
    player.Press("Pause");
    EXPECT_EQ(Menu(), UIState::PauseScreen);
    EXPECT_FALSE(FlickHandler::instance()->enabled());
    const float left = TimeManaging::instance()->_Countdown;
    player.Frames(120);
    EXPECT_EQ(TimeManaging::instance()->_Countdown, left);
    EXPECT_FALSE(player.Flick({0, player.PixelsFor(20)}));
    player.Press("Resume");
    EXPECT_EQ(Menu(), UIState::GamePlayScreen);
    EXPECT_TRUE(FlickHandler::instance()->enabled());
    // The back key does the same, and is reported as used so a window does not quit.
    run.engine().input().QueueBack();
    player.Frame();
    EXPECT_TRUE(run.engine().input().backUsed());
    EXPECT_EQ(Menu(), UIState::PauseScreen);
    run.engine().input().QueueBack();
    player.Frame();
    player.Frame();
    EXPECT_EQ(Menu(), UIState::GamePlayScreen);
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
}

TEST(ArcadeDirectorTest, AFireballScoresThreeAndBurnsUntilItsTimeIsUp) {
    ArcadeRun run(5);
    auto& player = run.player();
    player.Frame();
    player.Press("Start");
    player.Press("Fireball");
    player.Press("Homeball");  // the carry count is 1: refused
    PowerUpsManager* p = PowerUpsManager::instance();
    ASSERT_EQ(p->_SelectedPowerups.size(), 1u);
    EXPECT_EQ(p->_SelectedPowerups[0]->_Poweruptype, gePowerUpType::Fireball);
    player.Press("Play");
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_EQ(p->GetPowerupCount(gePowerUpType::Fireball, 0), scenes::ArcadeDirector::kStartingCount - 1);
    auto* ball = player.HangingBall()->GetComponent<scenes::ArcadeBall>();
    ASSERT_TRUE(ball->fire && ball->fire->activeSelf());
    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));
    const auto t = player.Follow();
    ASSERT_TRUE(t.goal);
    EXPECT_EQ(Director(run.engine()).score(), 3);
    // 15 seconds of unpaused play end it.
    engine::Handle<PowerUpHandler> live(PowerUpHandler::instance());
    ASSERT_TRUE(live);
    const double until = run.engine().time().time + 16;
    while (live && run.engine().time().time < until) player.Frame();
    EXPECT_FALSE(live);
    ASSERT_TRUE(player.WaitForBall());
    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));
    ASSERT_TRUE(player.Follow().goal);
    EXPECT_EQ(Director(run.engine()).score(), 5);
}

// A ball thrown while the Fireball burns keeps burning until it is judged
// and scores 3, even when the power-up's time runs out in its flight; the
// trace says what was scored.
TEST(ArcadeDirectorTest, ABallThrownWhileTheFireballBurnsScoresThreeWhenItLandsAfterTheEnd) {
    std::string trace;
    ArcadeRun run(5, &trace);
    auto& player = run.player();
    player.Frame();
    player.Press("Start");
    player.Press("Fireball");
    player.Press("Play");
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    PowerUpHandler* live = PowerUpHandler::instance();
    ASSERT_NE(live, nullptr);
    engine::Handle<PowerUpHandler> handle(live);
    // Half a second left: it ends while the ball flies.
    live->_Count = static_cast<float>(run.engine().time().time - live->_Timer) + 0.5f;
    auto* ball = player.HangingBall()->GetComponent<scenes::ArcadeBall>();
    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));
    player.Frames(45);
    EXPECT_FALSE(handle) << "the power-up outlived its time";
    EXPECT_TRUE(ball->fire->activeSelf()) << "the thrown ball stopped burning in its flight";
    const auto t = player.Follow();
    ASSERT_TRUE(t.goal);
    EXPECT_EQ(Director(run.engine()).score(), 3);
    const auto judged = trace_query::Find(trace_query::Parse(trace), "judged");
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0]["point"], 3);
    // The next ball does not burn.
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_FALSE(player.HangingBall()->GetComponent<scenes::ArcadeBall>()->fire->activeSelf());
}

// A yellow flick falls short and a red one goes long; a Homeball steers
// both through the ring.
TEST(ArcadeDirectorTest, AHomeballSteersShortAndLongFlicksIn) {
    struct Case { const char* powerUp; int goals; };
    for (const Case& c : {Case{nullptr, 0}, Case{"Homeball", 4}}) {
        ArcadeRun run(9);
        auto& player = run.player();
        player.Frame();
        player.Press("Start");
        if (c.powerUp) player.Press(c.powerUp);
        player.Press("Play");
        player.Press("TaptoStart");
        int goals = 0;
        for (const float length : {10.0f, 32.0f, 7.0f, 38.0f}) {
            ASSERT_TRUE(player.WaitForBall());
            ASSERT_TRUE(player.Flick({0, player.PixelsFor(length)})) << length;
            goals += player.Follow().goal ? 1 : 0;
        }
        EXPECT_EQ(goals, c.goals) << (c.powerUp ? c.powerUp : "no power-up");
    }
}

TEST(ArcadeDirectorTest, TheDemoShotScoresAndTheMenuComesBack) {
    std::string trace;
    ArcadeRun run(5, &trace);
    auto& player = run.player();
    player.Frame();
    player.Press("Demo");
    EXPECT_EQ(Menu(), UIState::GamePlayScreen);
    const double until = run.engine().time().time + 8;
    while (Menu() != UIState::MainMenuScreen && run.engine().time().time < until) player.Frame();
    EXPECT_EQ(Menu(), UIState::MainMenuScreen);
    const auto judged = trace_query::Find(trace_query::Parse(trace), "judged");
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_TRUE(judged[0]["goal"].get<bool>());
    EXPECT_EQ(judged[0]["point"], 0) << "the demo scores nothing";
    EXPECT_EQ(Director(run.engine()).score(), 0);
    EXPECT_EQ(MainGameManager::instance()->GetGameOverCount(), 0);
}

}  // namespace
