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
#include "engine/MeshRenderer.h"
#include "engine/Text.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeBall.h"
#include "scenes/ArcadeDirector.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using UIState = UIManager::UIState;

// Finds the director by object name on each call and does not check the result, so the scene must
// already be built. The reference is good only while that engine lives.
scenes::ArcadeDirector& Director(engine::Engine& e) {
    return *e.scene().Find("ArcadeDirector")->GetComponent<scenes::ArcadeDirector>();
}

UIState Menu() { return UIManager::instance()->uistate; }

// Starts a game through the menu with `powerUp` chosen (none if null) and
// waits for its first ball.
bool StartWith(scenes::ArcadeAutoplay& player, const char* powerUp) {
    player.Frame();
    player.Press("Start");
    if (powerUp) player.Press(powerUp);
    player.Press("Play");
    player.Press("TaptoStart");
    return player.WaitForBall();
}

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
    // Compared exactly, because a paused countdown must not change at all, not even by one frame.
    EXPECT_EQ(TimeManaging::instance()->_Countdown, left);
    EXPECT_FALSE(player.Flick({0, player.PixelsFor(20)}));
    player.Press("Resume");
    EXPECT_EQ(Menu(), UIState::GamePlayScreen);
    EXPECT_TRUE(FlickHandler::instance()->enabled());
    // The back key does the same, and is reported as used so a window does not quit.
    run.engine().input().QueueBack();
    // A queued back press takes effect when a frame runs, so the checks come after it.
    player.Frame();
    EXPECT_TRUE(run.engine().input().backUsed());
    EXPECT_EQ(Menu(), UIState::PauseScreen);
    run.engine().input().QueueBack();
    player.Frame();
    player.Frame();
    EXPECT_EQ(Menu(), UIState::GamePlayScreen);
    ASSERT_TRUE(player.WaitForBall());
    // A real throw shows that input works again after both pauses, beyond what the enabled flag
    // says.
    EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
}

TEST(ArcadeDirectorTest, AFireballScoresThreeAndBurnsUntilItsTimeIsUp) {
    ArcadeRun run(5);
    auto& player = run.player();
    player.Frame();
    player.Press("Start");
    player.Press("Fireball");
    PowerUpsManager* p = PowerUpsManager::instance();
    // One a game (the carry count is 1): choosing the other one swaps them.
    player.Press("Homeball");
    ASSERT_EQ(p->_SelectedPowerups.size(), 1u);
    EXPECT_EQ(p->_SelectedPowerups[0]->_Poweruptype, gePowerUpType::Homeball);
    player.Press("Fireball");
    ASSERT_EQ(p->_SelectedPowerups.size(), 1u);
    EXPECT_EQ(p->_SelectedPowerups[0]->_Poweruptype, gePowerUpType::Fireball);
    player.Press("Play");
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_EQ(p->GetPowerupCount(gePowerUpType::Fireball, 0), scenes::ArcadeDirector::kStartingCount - 1);
    auto* ball = player.HangingBall()->GetComponent<scenes::ArcadeBall>();
    ASSERT_TRUE(ball->fire && ball->fire->activeSelf());
    // The live power-up shows under the clock with its time left.
    const auto* shown = run.engine().scene().Find("PowerUpText");
    ASSERT_NE(shown, nullptr) << "no live power-up on screen";
    EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), "Fireball 15 s");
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
    player.Frame();
    EXPECT_EQ(run.engine().scene().Find("PowerUpText"), nullptr) << "the ended power-up still shows";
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
    ASSERT_TRUE(StartWith(player, "Fireball"));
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
        ASSERT_TRUE(StartWith(player, c.powerUp));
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

namespace {

// The power bar keeps the band a throw reached on show for a moment after the
// release, flashing; a refused release empties it at once.
TEST(ArcadeDirectorTest, ThePowerBarHoldsTheBandReachedAfterTheRelease) {
    ArcadeRun run(5);
    auto& player = run.player();
    ASSERT_TRUE(player.StartGame());
    const engine::GameObject* bar = run.engine().scene().Find("PowerBar");
    ASSERT_NE(bar, nullptr);
    const auto filled = [&] { return bar->transform().localScale().y > 0.01f; };
    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));  // returns two frames after the release
    const double thrownAt = run.engine().time().time;
    bool flashed = false;
    const auto* renderer = bar->GetComponent<engine::MeshRenderer>();
    while (run.engine().time().time < thrownAt + 0.4) {
        EXPECT_TRUE(filled()) << "emptied " << run.engine().time().time - thrownAt << " s after the throw";
        flashed = flashed || renderer->material->GetColor("_Color") == engine::Color{1, 1, 1, 1};
        player.Frame();
    }
    EXPECT_TRUE(flashed) << "the held band never flashed";
    player.Frames(30);
    EXPECT_FALSE(filled()) << "the bar still shows the throw after 0.9 s";
    player.Follow();
    // Refused: too far sideways.
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_FALSE(player.Flick({player.PixelsFor(8), player.PixelsFor(20)}));
    EXPECT_FALSE(filled()) << "a refused flick left the bar full";
}

}  // namespace

namespace {

std::vector<std::string> Clips(const std::string& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace_query::Find(trace_query::Parse(trace), "sound")) out.push_back(e["clip"]);
    return out;
}

int CountOf(const std::vector<std::string>& clips, const std::string& name) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), name));
}

// What the screen and the speaker say through a game: every button clicks
// (the menu's own ones too), the pause dims the court and says "Paused",
// the last ten seconds turn the clock red and tick once a second, and the
// game ends on a chime for a new best, else the session-over sound.
TEST(ArcadeDirectorTest, ClicksPauseTheLastTenSecondsAndTheEndAreSeenAndHeard) {
    std::string trace;
    ArcadeRun run(5, &trace);
    auto& player = run.player();
    ASSERT_TRUE(player.StartGame());  // Start, Play, TaptoStart
    EXPECT_EQ(CountOf(Clips(trace), "button_click"), 3);

    engine::GameObject* paused = Director(run.engine()).pausedPanel;
    ASSERT_NE(paused, nullptr);
    EXPECT_FALSE(paused->activeSelf());
    player.Press("Pause");
    EXPECT_TRUE(paused->activeSelf());
    EXPECT_EQ(run.engine().scene().Find("PausedText")->GetComponent<engine::Text>()->text(), "Paused");
    player.Press("Resume");
    EXPECT_FALSE(paused->activeSelf());
    EXPECT_EQ(CountOf(Clips(trace), "button_click"), 5);

    ASSERT_TRUE(player.Flick({0, player.PixelsFor(20)}));
    ASSERT_TRUE(player.Follow().goal);
    TimeManaging* countdown = TimeManaging::instance();
    const auto* time = run.engine().scene().Find("TimeText")->GetComponent<engine::Text>();
    // 12 seconds left.
    countdown->_Count = static_cast<float>(run.engine().time().time - countdown->_Timer) + 12.0f;
    player.Frames(30);
    EXPECT_EQ(time->color, (engine::Color{1, 1, 1, 1})) << "red before the last ten seconds";
    const std::size_t before = Clips(trace).size();
    bool red = false;
    for (int n = 0; n < 60 * 14 && Menu() != UIState::GameOverScreen; ++n) {
        player.Frame();
        red = red || time->color == scenes::ArcadeDirector::kLastSecondsColour;
    }
    ASSERT_EQ(Menu(), UIState::GameOverScreen);
    EXPECT_TRUE(red) << "the last ten seconds kept the clock's colour";
    const auto clips = Clips(trace);
    const std::vector<std::string> end(clips.begin() + static_cast<long>(before), clips.end());
    int ticks = 0;
    for (const auto& c : end) ticks += c.rfind("countdown_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ticks, 10) << "one tick a second from 10 down to 1";
    EXPECT_EQ(CountOf(end, "inapp_purchase"), 1) << "a new best (2) chimes";
    EXPECT_EQ(CountOf(end, "session_over"), 0);
    EXPECT_NE(run.engine().scene().Find("ResultText")->GetComponent<engine::Text>()->text().find("New best"),
              std::string::npos);

    // The same score again is no new best.
    player.Press("Play again");
    player.Press("Play");
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_EQ(time->color, (engine::Color{1, 1, 1, 1})) << "the clock stays red into the next game";
    countdown = TimeManaging::instance();
    countdown->_Count = 0.5f;
    const std::size_t second = Clips(trace).size();
    for (int n = 0; n < 120 && Menu() != UIState::GameOverScreen; ++n) player.Frame();
    ASSERT_EQ(Menu(), UIState::GameOverScreen);
    const auto all = Clips(trace);
    EXPECT_EQ(CountOf(std::vector<std::string>(all.begin() + static_cast<long>(second), all.end()), "session_over"),
              1);
}

}  // namespace

namespace {

// While "TaptoStart" waits, the ball is already seen where it will hang;
// the copy goes when play starts and cannot be taken.
TEST(ArcadeDirectorTest, TheBallIsSeenBeforeTheStart) {
    ArcadeRun run(5);
    auto& player = run.player();
    player.Frame();
    player.Press("Start");
    player.Press("Play");
    player.Frames(2);
    ASSERT_EQ(Menu(), UIState::LoadingScreen);
    const engine::GameObject* preview = run.engine().scene().Find("BallPreview");
    ASSERT_NE(preview, nullptr) << "no ball to see before the start";
    engine::Handle<engine::GameObject> shown(const_cast<engine::GameObject*>(preview));
    const engine::Vec3 mark = run.engine().scene().Find("Main Camera2")->transform().position();
    EXPECT_LT(glm::length(preview->transform().position() - (mark - engine::Vec3{0, 0.75f, 0})), 1e-4f);
    EXPECT_FALSE(preview->CompareTag("Ball"));
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_FALSE(shown) << "the copy stayed after the start";
    EXPECT_TRUE(player.Flick({0, player.PixelsFor(20)}));
}

}  // namespace
