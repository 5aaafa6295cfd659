// The result panel that ends a scoring run in the result-panel variant: what
// it names and offers, what a claim pays and starts, and the count-up of a
// spinner bonus.
#include "court/ResultPanelFixture.h"

#include <ostream>
#include <string>

namespace {

// One row of the offer table: best and rewardedVideo are set up before the panel is built, score
// ends the run, and title and spinner are what must come out. A false spinner also means the claim
// is expected, since the test demands exactly one of the two.
struct OfferCase {
    const char* name;
    int score;
    int best;
    bool rewardedVideo;
    StringMapping title;
    bool spinner;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row by its name
// instead of its raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class GameResultPanelOfferTest : public ResultPanelFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(GameResultPanelOfferTest, NamesTheRunAndOffersTheSpinnerOrTheClaim) {
    const OfferCase& c = GetParam();
    Panel p;
    p.best = c.best;
    p.rewardedVideo = c.rewardedVideo;
    buildPanel(p);
    ASSERT_FALSE(panel->gameObject().activeSelf()) << "the panel starts hidden";

    endRun(c.score);

    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->txTitle->text(), SlotText(c.title));
    EXPECT_EQ(panel->txScore->text(), ScoreManager::FormatScore(c.score));
    // Ten gems a point, so 25 points offer 250, and the field and the text must agree.
    EXPECT_EQ(panel->numGem, c.score * 10);
    EXPECT_EQ(gemText(), std::to_string(c.score * 10));
    EXPECT_EQ(spinnerShown(), c.spinner);
    EXPECT_EQ(claimShown(), !c.spinner);
    // The run is not over until the reward is claimed.
    EXPECT_EQ(score->GetScore(), c.score);
    EXPECT_EQ(ball(), nullptr);
    EXPECT_TRUE(gemsAskedFor().empty());
}

// The rows sit on both sides of each limit: 41 against 40, 21 against 20, and 20 against 19 for
// the spinner, which also needs a rewarded video. A record must be strictly higher than the best,
// so 12 against 12 is none. A record outranks the score's own title: 25 would otherwise be Nice.
INSTANTIATE_TEST_SUITE_P(
    Runs, GameResultPanelOfferTest,
    ::testing::Values(OfferCase{"NewRecordWithVideo", 25, 12, true, StringMapping::NewRecord, true},
                      OfferCase{"SmallNewRecord", 5, 3, true, StringMapping::NewRecord, false},
                      OfferCase{"AwesomeBelowTheBest", 41, 50, true, StringMapping::Awesome, true},
                      OfferCase{"FortyIsOnlyNice", 40, 50, true, StringMapping::Nice, true},
                      OfferCase{"Nice", 21, 50, true, StringMapping::Nice, true},
                      OfferCase{"ExactlyTwentyIsNotBadButSpins", 20, 50, true, StringMapping::NotBad, true},
                      OfferCase{"NineteenWithVideoClaims", 19, 50, true, StringMapping::NotBad, false},
                      OfferCase{"ThirtyWithoutVideoClaims", 30, 50, false, StringMapping::Nice, false},
                      OfferCase{"EqualToTheBestIsNoRecord", 12, 12, true, StringMapping::NotBad, false}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

class GameResultPanelTest : public ResultPanelFixture {};

TEST_F(GameResultPanelTest, ClaimingCreditsTheRewardEndsTheRunAndStartsTheNextAfterTheAdvert) {
    Panel p;
    p.best = 12;
    p.rewardedVideo = false;
    buildPanel(p);
    endRun(25);

    panel->Hide();
    // Hide() is the claim itself: it hands numGem to the host as a string, here 25 * 10.
    EXPECT_EQ(gemsAskedFor(), std::vector<std::string>{"250"});
    EXPECT_EQ(score->GetScore(), 0);
    EXPECT_EQ(score->GetBestScore(), 25);
    EXPECT_EQ(engine().prefs().GetInt("BESTSCORE", 0), 25);
    EXPECT_EQ(hud.txScoreOnBoard->text(), "MISS");
    EXPECT_EQ(hostCallCount("showInterstitialAd"), 1);
    // The next run waits for the host app to let the game go on.
    simulate(0.5);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "faded out";
    EXPECT_EQ(ball(), nullptr);

    resume();
    ASSERT_NE(ball(), nullptr);
    EXPECT_TRUE(handler()->isFirstBall) << "a new run starts with a first ball, which costs an HP";
    EXPECT_EQ(game->GetBallType(), 0);
}

TEST_F(GameResultPanelTest, ASecondClaimPaysNothingMore) {
    buildPanel(Panel());
    endRun(8);
    panel->Hide();
    // The second claim comes before the resume, while the panel is still fading. One entry of 8 *
    // 10 in the list shows that it was ignored.
    panel->Hide();
    resume();
    simulate(1.0);
    EXPECT_EQ(gemsAskedFor(), std::vector<std::string>{"80"});
    EXPECT_EQ(hostCallCount("showInterstitialAd"), 1);
}

TEST_F(GameResultPanelTest, EveryShowRecomputesTheReward) {
    buildPanel(Panel());
    endRun(22);
    // Leaves a multiplied reward and a barely started count-up behind. The next run of 3 points
    // must show 3 * 10 = 30, untouched by either.
    panel->SetBonusEntry(2);
    panel->Hide();
    resume();
    simulate(1.0);
    ASSERT_NE(ball(), nullptr);

    endRun(3);
    EXPECT_EQ(panel->numGem, 30);
    EXPECT_EQ(gemText(), "30");
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(spinnerShown());
}

TEST_F(GameResultPanelTest, WithoutASpinnerARunOfTwentyIsOfferedTheClaim) {
    buildPanel(Panel());
    scene().Destroy(&spinner->gameObject());
    // The panel's own pointer must be cleared too, and the step lets the destruction finish before
    // Instance() is read. spinnerShown() dereferences this pointer, so it can't be used in this
    // test.
    panel->spinner = nullptr;
    step();
    ASSERT_EQ(SpinnerManager::Instance(), nullptr);

    endRun(25);
    EXPECT_TRUE(claimShown());
    EXPECT_EQ(logCount("error: GameResultPanel: no spinner to offer; the claim is offered instead"), 1);
}

// A spinner bonus of x3 on a reward of 250.
class GameResultPanelBonusTest : public ResultPanelFixture {
protected:
    void SetUp() override {
        Panel p;
        p.best = 12;
        buildPanel(p);
        endRun(25);
        simulate(0.5);  // the panel has faded in
        // A fatal failure here keeps the test body from running, so no test counts up from a panel
        // that never offered the spinner.
        ASSERT_TRUE(spinnerShown());
        panel->SetBonusEntry(3);
    }
};

TEST_F(GameResultPanelBonusTest, CountsTheGemTextUpOverPointEightSecondsThenShowsTheClaim) {
    EXPECT_EQ(panel->numGem, 750) << "multiplied at once";
    EXPECT_EQ(gemText(), "250");
    const double start = now();
    int last = 250;
    bool sawMiddle = false;
    // The condition is read before step(), so the last frame checked may lie slightly past 0.75;
    // it has to fit in the 0.05 s left before the count ends.
    while (now() - start < 0.75) {
        step();
        const int shown = std::stoi(gemText());
        EXPECT_GE(shown, last);
        EXPECT_LT(shown, 750) << "still counting at " << now() - start << " s";
        if (now() - start > 0.35 && now() - start < 0.45) {
            // Halfway through 0.8 s the text should be near 250 + 500 / 2 = 500. sawMiddle makes
            // the test fail if no frame falls in this window.
            EXPECT_NEAR(shown, 500, 30);
            sawMiddle = true;
        }
        last = shown;
        EXPECT_FALSE(claimShown());
    }
    EXPECT_TRUE(sawMiddle);
    simulate(0.1);
    EXPECT_EQ(gemText(), "750");
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(spinnerShown());
    EXPECT_TRUE(gemsAskedFor().empty());

    panel->Hide();
    EXPECT_EQ(gemsAskedFor(), std::vector<std::string>{"750"});
}

TEST_F(GameResultPanelBonusTest, AClaimDuringTheCountUpPaysTheMultipliedReward) {
    simulate(0.3);
    ASSERT_LT(std::stoi(gemText()), 750);
    // The text is still short of 750 here, so the payment has to come from numGem, which was
    // multiplied at once.
    panel->Hide();
    EXPECT_EQ(gemsAskedFor(), std::vector<std::string>{"750"});
    simulate(1.0);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
