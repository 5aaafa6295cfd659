// The bonus spinner: the stop drawn for each draw, the moves the highlight
// block makes to reach it, skipping with or without the video, and the
// reel digits on the spinner's screen.
#include "court/ResultPanelFixture.h"
#include "court/SpinDigitBehavior.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"

#include <array>
#include <ostream>
#include <string>

namespace {

// Checks the fixed table from draw to cell. Draws 0 to 3 go to cell 3, 4 to 6 to cell 1, 7 and 8
// to cell 0, and 9 to cell 4, which leaves cell 2, the resting cell, without a draw.
TEST(SpinnerDrawTest, EachDrawStopsOnItsCellAndNeverOnTheRestingCell) {
    // r in [0, 10): four draws stop on x2, three on x3, two on x5, one on x10.
    constexpr std::array<int, 10> kExpected{3, 3, 3, 3, 1, 1, 1, 0, 0, 4};
    std::array<int, SpinnerManager::kCellCount> hits{};
    for (int r = 0; r < 10; ++r) {
        const int cell = SpinnerManager::TargetForDraw(r);
        EXPECT_EQ(cell, kExpected[static_cast<std::size_t>(r)]) << "draw " << r;
        // These two assertions stop the test before a bad cell is used as an index into hits.
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, SpinnerManager::kCellCount);
        ++hits[static_cast<std::size_t>(cell)];
    }
    EXPECT_EQ(hits[SpinnerManager::kRestingCell], 0);
}

// One draw with the cell it stops on, that cell's reward factor and the total number of moves.
// There are five cells, so the 15 free moves are three full laps back to the resting cell 2, and
// the rest is the distance from there. Cell 1 is four steps on (3, 4, 0, 1), so it takes 19 moves.
struct SpinCase {
    int draw;
    int cell;
    int factor;
    int moves;
};

// GoogleTest calls this to print the parameter in its messages.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << "draw " << c.draw << " -> cell " << c.cell; }

// A run of 25 with the spinner offered and its video asked for.
class SpinnerFixture : public ResultPanelFixture {
protected:
    // The reward of this run is 250 gems, the base for the amounts checked in the tests below.
    void offer() {
        Panel p;
        p.best = 12;
        buildPanel(p);
        endRun(25);
        simulate(0.5);
        ASSERT_TRUE(spinnerShown());
    }
    // The engine's next draw in [0, 10) will be r.
    void nextDrawIs(int r) {
        // Tries seeds on a separate generator until the first draw is r, then gives that seed to
        // the engine. This holds only if the spinner's draw is the first one after seeding, with
        // the same range, so call it right before the spin starts.
        for (std::uint64_t seed = 0;; ++seed) {
            engine::Random probe(seed);
            if (probe.Range(0, 10) == r) {
                engine().random().Seed(seed);
                return;
            }
        }
    }
    engine::Vec3 blockAt() const { return spinner->chooseBlock->transform().position(); }
    engine::Vec3 cellAt(int cell) const {
        return spinner->targets[static_cast<std::size_t>(cell)]->transform().position();
    }
};

class SpinnerSpinTest : public SpinnerFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinnerSpinTest, RunsFifteenFreeMovesThenStepsOnToTheDrawnCell) {
    const SpinCase& c = GetParam();
    offer();
    EXPECT_EQ(blockAt(), cellAt(SpinnerManager::kRestingCell));
    spinner->showSpinnerRewardedVideo();
    EXPECT_EQ(hostCallArgs("showRewardedVideoWithType"), std::vector<std::string>{"44"});
    EXPECT_FALSE(spinner->btSpin->activeSelf());
    EXPECT_TRUE(spinner->btSkip->activeSelf()) << "skipping stays possible until the spin begins";

    nextDrawIs(c.draw);
    videoWatched();
    EXPECT_FALSE(spinner->btSkip->activeSelf());

    // Each move lands in a frame of its own (the shortest wait is 0.11 s).
    int moves = 0;
    int position = SpinnerManager::kRestingCell;
    engine::Vec3 last = cellAt(SpinnerManager::kRestingCell);
    auto count = [&] {
        if (blockAt() == last) return;
        ++moves;
        position = (position + 1) % SpinnerManager::kCellCount;
        EXPECT_EQ(blockAt(), cellAt(position)) << "move " << moves << " skipped a cell";
        last = blockAt();
    };
    count();  // the first move is made at once
    const double start = now();
    while (logCount("AfterSpin") == 0 && now() - start < 10.0) {
        step();
        count();
    }
    ASSERT_EQ(logCount("AfterSpin"), 1);
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(position, c.cell);
    EXPECT_EQ(spinner->currentPosition, c.cell);
    // 2.7 s of free run, then one wait 0.01 s longer per extra move.
    const int extra = c.moves - 15;
    double expected = 2.7;
    for (int i = 1; i <= extra; ++i) expected += 0.25 + 0.01 * i;
    // Each wait ends in the first frame after it has run out.
    EXPECT_GE(now() - start, expected - 1e-3);
    EXPECT_LE(now() - start, expected + (c.moves + 1) * kFrame);

    // The block holds on the cell and says what it won, under that cell,
    // while the reward still shows the plain 250.
    step();
    engine::GameObject* won = scene().Find("txSpinWon");
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->activeInHierarchy()) << "the factor won is not called out";
    EXPECT_EQ(won->GetComponent<engine::Text>()->text(), "x" + std::to_string(c.factor) + "!");
    EXPECT_NEAR(won->transform().position().x, cellAt(c.cell).x, 1e-3f);
    EXPECT_EQ(gemText(), "250");

    // 0.2 s later the reward is multiplied by the cell's factor.
    EXPECT_EQ(panel->numGem, 250);
    simulate(0.25);
    EXPECT_EQ(panel->numGem, 250 * c.factor);
    EXPECT_TRUE(won->activeInHierarchy()) << "the callout stays while the reward counts up";
    simulate(1.0);
    EXPECT_EQ(gemText(), std::to_string(250 * c.factor));
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(spinnerShown());
    // A later offer starts without the callout.
    spinner->setSpinner(true);
    step();
    EXPECT_FALSE(won->activeInHierarchy());
}

// Takes the first and last draw of each group (0 and 3, 4 and 6, 7 and 8, and 9 alone), so a
// shifted group boundary shows up as a wrong cell.
INSTANTIATE_TEST_SUITE_P(Draws, SpinnerSpinTest,
                         ::testing::Values(SpinCase{0, 3, 2, 16}, SpinCase{3, 3, 2, 16}, SpinCase{9, 4, 10, 17},
                                           SpinCase{7, 0, 5, 18}, SpinCase{8, 0, 5, 18}, SpinCase{4, 1, 3, 19},
                                           SpinCase{6, 1, 3, 19}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) {
                             // Test names must be unique, and several cases share a cell, so the
                             // draw is used.
                             return "Draw" + std::to_string(info.param.draw);
                         });

class SpinnerManagerTest : public SpinnerFixture {};

// The parameter tells whether the video was asked for before the skip.
class SpinnerSkipTest : public SpinnerFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SpinnerSkipTest, SkippingClaimsThePlainRewardAndALateVideoPaysNothingMore) {
    offer();
    if (GetParam()) {
        click(spinner->btSpin);
        ASSERT_EQ(hostCallArgs("showRewardedVideoWithType"), std::vector<std::string>{"44"});
    }
    click(spinner->btSkip);
    EXPECT_EQ(gemsAskedFor(), std::vector<std::string>{"250"});
    EXPECT_FALSE(spinnerShown());
    EXPECT_EQ(score->GetScore(), 0);
    // A video reported after the skip spins nothing and multiplies nothing.
    videoWatched();
    // Longer than the longest spin of about 3.8 s, so a spin started by mistake would have logged
    // its end by now.
    simulate(5.0);
    EXPECT_EQ(logCount("AfterSpin"), 0);
    // A late video report reaches the spinner only if the video had been asked for; it is then
    // refused with this one line.
    EXPECT_EQ(logCount("error: SpinnerManager: spin while the spinner is not offered; ignored"), GetParam() ? 1 : 0);
    EXPECT_EQ(gemsAskedFor().size(), 1u);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Offers, SpinnerSkipTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "AfterAskingForTheVideo" : "BeforeAskingForTheVideo");
});

TEST_F(SpinnerManagerTest, ASecondReportOfTheVideoDoesNotSpinTwice) {
    offer();
    spinner->showSpinnerRewardedVideo();
    videoWatched();
    // Plays the part of the second report while the first spin is still running.
    spinner->spin();
    simulate(6.0);
    EXPECT_EQ(logCount("AfterSpin"), 1);
    const int reward = panel->numGem;
    // The draw isn't fixed here, so any of the four factors may apply: 250 times 2, 3, 5 or 10. A
    // plain 250 would mean the reward was never multiplied.
    EXPECT_TRUE(reward == 500 || reward == 750 || reward == 1250 || reward == 2500) << reward;
}

TEST_F(SpinnerManagerTest, EachOfferStartsWithTheBlockOnTheRestingCellAndBothButtons) {
    offer();
    spinner->showSpinnerRewardedVideo();
    videoWatched();
    // Lets the first spin finish. No draw stops on the resting cell, so the block is now elsewhere
    // and the second offer has to put it back.
    simulate(6.0);
    panel->Hide();
    resume();
    simulate(1.0);

    endRun(20);
    simulate(0.5);
    ASSERT_TRUE(spinnerShown());
    EXPECT_EQ(spinner->currentPosition, SpinnerManager::kRestingCell);
    EXPECT_EQ(blockAt(), cellAt(SpinnerManager::kRestingCell));
    EXPECT_TRUE(spinner->btSpin->activeInHierarchy());
    EXPECT_TRUE(spinner->btSkip->activeInHierarchy());
}

TEST_F(SpinnerManagerTest, CaptionsFollowTheLanguage) {
    offer();
    // The second pass switches away again, so captions set only once would fail.
    for (const char* language : {"jp", "en"}) {
        localization->SetLanguage(std::string(language) == "jp" ? Localization::JP : Localization::EN);
        EXPECT_EQ(spinner->txScore->text(), SlotText(StringMapping::Score, language));
        EXPECT_EQ(spinner->txSpin->text(), SlotText(StringMapping::Spin, language));
        EXPECT_EQ(spinner->txSkip->text(), SlotText(StringMapping::Skip, language));
        EXPECT_EQ(spinner->txDscp->text(), SlotText(StringMapping::SpinnerDscp, language));
        EXPECT_EQ(spinner->txClaim->text(), SlotText(StringMapping::Claim, language));
    }
}

class SpinDigitTest : public EngineFixture {};

TEST_F(SpinDigitTest, ASpinningDigitClimbsAndWrapsFromAboveTheTopToTheBottom) {
    auto [object, rect, digit] = make<engine::RectTransform, SpinDigitBehavior>("Digit");
    object.transform().SetLocalPosition({30, 420, 0});
    // The position is set before setup(), since resetDigit() must later bring the digit back to
    // this place.
    digit.setup();
    step(engine::Time::kFixedStep);
    EXPECT_EQ(object.transform().localPosition().y, 420) << "idle digits stay";

    digit.startSpin();
    step(engine::Time::kFixedStep);
    EXPECT_NEAR(object.transform().localPosition().y, 444, 1e-3);  // 1200 units/s for one 0.02 s tick
    step(engine::Time::kFixedStep);
    // The next tick would reach 444 + 24 = 468, past the top, so the digit is put exactly on -450.
    // The overshoot isn't carried over, and x keeps its value.
    EXPECT_EQ(object.transform().localPosition(), (engine::Vec3{30, -450, 0}));
    EXPECT_NEAR(digit.getYPosition(), 450, 1e-3);

    digit.resetDigit();
    EXPECT_EQ(object.transform().localPosition(), (engine::Vec3{30, 420, 0}));
    // Another tick after the reset shows that the spin has stopped, not just that the position was
    // restored.
    step(engine::Time::kFixedStep);
    EXPECT_EQ(object.transform().localPosition().y, 420);
}

}  // namespace
