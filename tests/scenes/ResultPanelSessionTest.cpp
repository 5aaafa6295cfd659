// The result-panel variant end to end: the court scene built as the
// executable builds it, played through the pointer input with real physics
// and the host emulator answering. A run of straight throws passes 20
// points with special balls among them, a miss opens the panel with the
// spinner, the emulator's video spins it, and the claim credits the
// multiplied reward and starts a new run.
#include "CourtRun.h"

#include "court/FlickItemHandler.h"
#include "court/GameResultPanel.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/SpinnerManager.h"
#include "court/TutorialManager.h"
#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "host/DialogManager.h"
#include "host/JavaActivityEmulator.h"
#include "host/LifeManager.h"
#include "host/OrvaneFunctionCaller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenes::CourtAutoplay;

constexpr float kWide = 60.0f;  // far enough off the hoop's line to miss from any spot

scenes::GameSettings ResultPanelVariant() {
    scenes::GameSettings settings;
    settings.variant = scenes::Variant::ResultPanel;
    return settings;
}

class ResultPanelSessionTest : public ::testing::Test {
protected:
    ResultPanelSessionTest() : run(11, ResultPanelVariant()) { run.engine().trace().CaptureToString(&trace); }

    void host(const char* method, const std::string& arg = {}) {
        quillfern::core::OrvaneFunctionCaller::Instance()->ReceiveHostMessage(method, arg);
    }
    void frames(double seconds) {
        const double until = run.engine().time().time + seconds;
        while (run.engine().time().time < until) run.player().Frame();
    }
    void click(const char* name) {
        engine::GameObject* button = run.engine().scene().Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->activeInHierarchy()) << name;
        button->GetComponent<engine::Button>()->Click();
        frames(0.2);  // the button's press animation runs before its action
    }
    FlickItemHandler* waiting() const {
        auto* ball = GameSystem::Instance()->GetBall();
        return ball ? ball->GetComponent<FlickItemHandler>() : nullptr;
    }
    int hostCalls(const std::string& method) const {
        const std::string needle = "\"method\":\"" + method + "\"";
        int n = 0;
        for (auto at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++n;
        return n;
    }

    std::string trace;
    CourtRun run;
};

TEST_F(ResultPanelSessionTest, TheFirstBallWithoutHpIsRefusedButTheTutorialEnds) {
    auto& player = run.player();
    ASSERT_TRUE(player.WaitForBall());
    ASSERT_NE(TutorialManager::Instance()->Finger(), nullptr) << "a fresh player is shown how to throw";
    host("hpNumSync", "0");
    host("hpTimeSync", "180");  // the next refill is minutes away

    EXPECT_FALSE(player.Swipe(CourtAutoplay::kStraight));
    EXPECT_EQ(TutorialManager::Instance()->Finger(), nullptr);
    EXPECT_EQ(run.engine().prefs().GetInt("ISROOKIE", 1), 0);
    EXPECT_EQ(quillfern::core::DialogManager::Instance()->CurrentDialog(), 1) << "the video refill dialog";
    EXPECT_EQ(hostCalls("addGamePlayHP"), 0);
    ASSERT_NE(waiting(), nullptr) << "the ball keeps hanging";

    quillfern::core::DialogManager::Instance()->closeDialog();
    host("hpNumSync", "5");
    frames(0.2);
    const auto first = player.ThrowAt(CourtAutoplay::kStraight);
    ASSERT_TRUE(first.launched);
    ASSERT_TRUE(first.goal);
    EXPECT_EQ(hostCalls("addGamePlayHP"), 1);
    // The balls after a goal belong to the same run and cost nothing.
    ASSERT_TRUE(player.WaitForBall());
    EXPECT_FALSE(waiting()->isFirstBall);
    ASSERT_TRUE(player.ThrowAt(CourtAutoplay::kStraight).launched);
    EXPECT_EQ(hostCalls("addGamePlayHP"), 1);
}

TEST_F(ResultPanelSessionTest, ARunPastTwentyEndsInThePanelAndTheSpinMultipliesTheClaim) {
    auto& player = run.player();
    auto* score = ScoreManager::Instance();
    std::vector<int> specials;  // the balls of the run that were special
    int balls = 0;
    while (score->GetScore() < 20) {
        ASSERT_TRUE(player.WaitForBall()) << "after ball " << balls;
        const bool special = waiting()->isBonusBall;
        const bool firstBall = waiting()->isFirstBall;
        EXPECT_EQ(firstBall, balls == 0);
        const int before = score->GetScore();
        const auto shot = player.ThrowAt(CourtAutoplay::kStraight);
        ASSERT_TRUE(shot.goal) << "straight throw " << balls << " missed";
        EXPECT_EQ(score->GetScore() - before, special ? 5 : 2) << "ball " << balls;
        if (special) specials.push_back(balls);
        ++balls;
        ASSERT_LT(balls, 30);
    }
    ASSERT_FALSE(specials.empty()) << "a run of " << balls << " balls";
    // Four to six ordinary balls before each special one.
    int previous = 0;
    for (int at : specials) {
        EXPECT_GE(at - previous, 5);
        EXPECT_LE(at - previous, 7);
        previous = at;
    }
    const int runScore = score->GetScore();

    ASSERT_TRUE(player.WaitForBall());
    const auto miss = player.ThrowAt(kWide);
    ASSERT_TRUE(miss.judged);
    ASSERT_FALSE(miss.goal);
    frames(0.5);
    engine::GameObject* panelObject = run.engine().scene().Find("GameResultPanel");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->GetComponent<GameResultPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->numGem, runScore * 10);
    EXPECT_EQ(GameSystem::Instance()->GetBall(), nullptr) << "no ball while the panel is up";

    auto* emulator = quillfern::core::JavaActivityEmulator::Instance();
    const int gemsBefore = emulator->numGem();
    click("btSpin");
    frames(6.0);
    ASSERT_NE(trace.find("\"text\":\"AfterSpin\""), std::string::npos);
    const int reward = panel->numGem;
    EXPECT_TRUE(reward == runScore * 20 || reward == runScore * 30 || reward == runScore * 50 ||
                reward == runScore * 100)
        << reward;
    EXPECT_EQ(panel->txGemNum->text(), std::to_string(reward));

    click("btClaim");
    frames(0.5);
    EXPECT_EQ(emulator->numGem(), gemsBefore + reward);
    EXPECT_EQ(score->GetScore(), 0);
    EXPECT_EQ(score->GetBestScore(), runScore);
    // The watched video waived the interstitial: the next run begins at once.
    ASSERT_TRUE(player.WaitForBall(2.0));
    EXPECT_TRUE(waiting()->isFirstBall);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    const int spent = hostCalls("addGamePlayHP");
    ASSERT_TRUE(player.ThrowAt(CourtAutoplay::kStraight).launched);
    EXPECT_EQ(hostCalls("addGamePlayHP"), spent + 1) << "a new run's first ball costs an HP";
}

}  // namespace
