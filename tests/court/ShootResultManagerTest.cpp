/*
 * Checks what follows once a ball is judged: the score, the gems paid, the floating text and how
 * the next ball arrives. In the classic variant a goal or miss requests an interstitial, and the
 * next ball waits for the host's resume unless the advert cooldown skips the request. In the
 * result-panel variant no advert is requested, and a miss with points on the board opens the panel
 * instead of placing a ball. goal() and miss() judge the ball before reporting it, because an
 * unjudged ball would block the next placement.
 */
#include "court/CourtFixture.h"

#include "court/ResultPanel.h"
#include "engine/Text.h"

#include <string>

namespace {

// Records what the result side asks of the panel.
class FakePanel : public engine::Behaviour<FakePanel, ResultPanel> {
public:
    void Show() override { ++shown; }
    void SetBonusEntry(int ratio) override { bonus = ratio; }
    int shown = 0;
    int bonus = 0;
};

class ShootResultManagerTest : public CourtFixture {
protected:
    // The ball has reached the score trigger or the floor.
    void goal(int point) {
        judge();
        results->Goal(point);
    }
    void miss() {
        judge();
        results->Miss();
    }
};

TEST_F(ShootResultManagerTest, GoalPaysGemsAndShowsThemInAFloatingText) {
    struct Case { int point; bool doubleReward; const char* text; const char* gems; };
    // A point is worth ten gems, doubled by the flag: 2 points pay 20, and 3 points pay 3 * 10 * 2
    // = 60.
    for (const Case& c : {Case{2, false, "+20", "20"}, Case{3, true, "+60", "60"}}) {
        SCOPED_TRACE(c.text);
        clearTrace();
        build();
        quillfern::core::SystemState::SetDoubleReward(c.doubleReward);
        goal(c.point);
        engine::GameObject* adder = results->LastAdder();
        ASSERT_NE(adder, nullptr);
        EXPECT_EQ(adder->parent(), hud.entryPanelTransform);
        EXPECT_EQ(adder->GetComponent<engine::Text>()->text(), c.text);
        EXPECT_EQ(hostCallArgs("earnGemFromReward"), std::vector<std::string>{c.gems});
        EXPECT_EQ(score->GetScore(), c.point);
        // The board pads a single digit with a zero, so 2 points read "02".
        EXPECT_EQ(hud.txScoreOnBoard->text(), "0" + std::to_string(c.point));
        EXPECT_EQ(logCount("Goal"), 1);

        // The handle turns false when the object is destroyed, which the raw pointer could not
        // show. The text must live for 1.0 s and be gone by 1.15 s.
        engine::Handle<engine::GameObject> held(adder);
        simulate(1.0);
        EXPECT_TRUE(held);
        simulate(0.15);
        EXPECT_FALSE(held);
        scene().Clear();
    }
}

TEST_F(ShootResultManagerTest, ClassicNextBallWaitsForTheResume) {
    struct Case {
        const char* name;
        bool goal;
        bool advertDue;
        float delayAfterResume;  // when the next ball appears
    };
    const Case cases[] = {
        {"goal, advert shown", true, true, 1.0f},
        {"miss, advert shown", false, true, 0.0f},
        {"goal, in the cooldown", true, false, 1.0f},
        {"miss, in the cooldown", false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        waitUntilReady();
        if (!c.advertDue) {
            // An advert just shown starts the cooldown; the next request is skipped.
            ads->ShowInterstitial();
            // The first ball is still waiting, so this resume ends the advert without placing
            // another.
            ads->OnGameResume();
        }
        // The setup above may already have requested an advert, so the check compares against this
        // baseline.
        const int interstitials = hostCallCount("showInterstitialAd");
        c.goal ? goal(3) : miss();
        EXPECT_EQ(hostCallCount("showInterstitialAd"), interstitials + (c.advertDue ? 1 : 0));
        if (c.advertDue) {
            // This outlasts the one-second delay after a goal, proving that the missing ball
            // depends on the resume and not on time.
            simulate(2.0);
            EXPECT_EQ(ball(), nullptr) << "no ball before the host app resumes the game";
            ads->OnGameResume();
        }
        // The delay runs from the resume, or from the goal itself during the cooldown. After a
        // miss no time is simulated, so the ball must already be there.
        if (c.delayAfterResume > 0) {
            simulate(c.delayAfterResume - 0.1);
            EXPECT_EQ(ball(), nullptr);
            simulate(0.15);
        }
        ASSERT_NE(ball(), nullptr);
        EXPECT_EQ(handler()->isFirstBall, c.goal) << "a goal brings a new placement, a miss the same one";
        scene().Clear();
        clearTrace();
    }
}

TEST_F(ShootResultManagerTest, ClassicMissResetsTheScoreAfterPlacingTheNextBall) {
    build();
    waitUntilReady();
    // Starting the cooldown lets the goal and the miss below continue without a host resume.
    ads->ShowInterstitial();
    ads->OnGameResume();
    goal(2);
    // The ball after a goal takes one second to appear, and miss() needs it in place to judge it.
    simulate(1.1);
    miss();
    ASSERT_NE(ball(), nullptr);
    EXPECT_EQ(score->GetScore(), 0);
    EXPECT_EQ(hud.txScoreOnBoard->text(), "MISS");
    EXPECT_EQ(logCount("Miss"), 1);
}

TEST_F(ShootResultManagerTest, ResultPanelVariant) {
    struct Case {
        const char* name;
        bool goal;
        int scoreBefore;
        bool panelShown;
        bool ballPlaced;
    };
    // One point is the smallest score that turns a miss into the end of a run; with zero points
    // the miss just brings the next ball.
    const Case cases[] = {
        {"goal", true, 0, false, true},
        {"miss without points", false, 0, false, true},
        {"miss after scoring", false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.classic = false;
        build(o);
        auto [panelObject, panel] = make<FakePanel>("GameResultPanel");
        results->gameResultPanel = &panel;
        score->AddScore(c.scoreBefore);
        c.goal ? goal(2) : miss();
        EXPECT_EQ(panel.shown, c.panelShown ? 1 : 0);
        EXPECT_EQ(ball() != nullptr, c.ballPlaced);
        EXPECT_EQ(hostCallCount("showInterstitialAd"), 0);
        // The spinner's ratio has to pass through to the panel unchanged, whether or not the panel
        // was opened.
        results->SetSpinnerBonus(3);
        EXPECT_EQ(panel.bonus, 3);
        scene().Clear();
        clearTrace();
    }
}

}  // namespace
