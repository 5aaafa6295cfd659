// The framework's emulator: its start-up messages in order, the answers of
// every request and their delays, the silent local refill and HP spending
// without a lower bound.
#include "FrameworkFixture.h"

#include <functional>

namespace {

// Each test starts with the emulator running and an empty trace, so the messages it compares are
// only the ones it caused itself.
class ExceptScriptEmulatorTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::Options o;
        o.emulator = true;
        build(o);
        clearTrace();
    }
};

// Builds nothing in advance, because the other fixture's clearTrace would throw away the start-up
// messages this test has to see.
class ExceptScriptEmulatorStart : public FrameworkFixture {};

TEST_F(ExceptScriptEmulatorStart, SendsTheStartUpMessagesInOrderBeforeItsFirstFrame) {
    FrameworkFixture::Options o;
    o.emulator = true;
    build(o);
    const std::vector<Message> expected = {
        {"setGems", "0"},          {"setCountry", "JP"}, {"setRewardedVideo", ""}, {"setMaxHp", "10"},
        {"setRefillPeriod", "180"}, {"hpNumSync", "10"},  {"hpTimeSync", "-1"},     {"setTestGroup", "1"}};
    // Comparing the whole vector checks the order and also that no further message is sent.
    EXPECT_EQ(messages(), expected);
    for (const auto& [t, m] : timedMessages()) EXPECT_LT(t, 2 * kFrame) << m.first << " after the first frame";
    // The framework starts in Japanese, full, with a video available.
    EXPECT_EQ(localization->getLanguage(), 1);
    EXPECT_TRUE(signals->hasRewardedVideo());
    EXPECT_EQ(lives->getNumLife(), 10);
    EXPECT_EQ(lives->getMaxLives(), 10);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(ExceptScriptEmulatorTest, SpendingStartsTheRefillClockAtTheFirstHpAndHasNoLowerBound) {
    // The first spend takes the count from 10 to 9 and starts a full period of 180 seconds.
    emulator->useOneHp();
    EXPECT_EQ(messages(), (std::vector<Message>{{"hpNumSync", "9"}, {"hpTimeSync", "180"}})) << "answered at once";
    simulate(30.0);
    clearTrace();
    emulator->useOneHp();
    const auto second = messages();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], (Message{"hpNumSync", "8"}));
    // About 30 of the 180 seconds have passed, which leaves 150, or 149 when the frames carry the
    // clock slightly past 30. A clock restarted by the second spend would show 180 again.
    const int left = std::stoi(second[1].second);
    EXPECT_TRUE(left == 149 || left == 150) << left << ": the clock restarts only when the count leaves the maximum";
    // Two spends have left 8, and nine more give 8 - 9 = -1, which both the emulator and the
    // framework's mirror accept.
    for (int i = 0; i < 9; ++i) emulator->useOneHp();
    EXPECT_EQ(emulator->numHp(), -1);
    EXPECT_EQ(lives->getNumLife(), -1);
}

TEST_F(ExceptScriptEmulatorTest, RefillsItsOwnCountAfter180SecondsWithoutAMessage) {
    emulator->useOneHp();
    clearTrace();
    // The two runs stop on either side of the due time: 179 seconds is too early, 179 + 1.5 =
    // 180.5 is past it.
    simulate(179.0);
    EXPECT_EQ(emulator->numHp(), 9);
    simulate(1.5);
    EXPECT_EQ(emulator->numHp(), 10);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ExceptScriptEmulatorTest, AnswersVideosHalfASecondLaterRefillingFirstForRefillTypes) {
    struct Case {
        int type;
        std::vector<Message> atOnce;
    };
    // Type 44 sends nothing until the video ends. Type 40 first sends the full count and a time of
    // -1, then reports its completion like the other.
    for (const Case& c : {Case{44, {}}, Case{40, {{"hpNumSync", "10"}, {"hpTimeSync", "-1"}}}}) {
        emulator->useOneHp();
        clearTrace();
        const double asked = now();
        emulator->showRewardedVideoWithType(c.type);
        EXPECT_EQ(messages(), c.atOnce) << c.type;
        simulate(0.40);  // and one frame more: 0.47 s
        EXPECT_EQ(messages().size(), c.atOnce.size()) << c.type << ": answered before 0.5 s";
        // The total now passes 0.5 s, so exactly one more message than the immediate ones must
        // have arrived.
        simulate(0.1);
        const auto timed = timedMessages();
        ASSERT_EQ(timed.size(), c.atOnce.size() + 1) << c.type;
        EXPECT_EQ(timed.back().second, (Message{"onRewardedVideoCompleted", std::to_string(c.type)}));
        // Answers go out on a frame, so they may be up to one frame late; the 1e-6 covers
        // floating-point rounding.
        EXPECT_NEAR(timed.back().first - asked, 0.5, kFrame + 1e-6);
        // One HP was spent before the request: type 44 leaves the count at 9, type 40 has brought
        // it back to 10.
        EXPECT_EQ(emulator->numHp(), c.type == 44 ? 9 : 10) << c.type;
        emulator->showLuckyDialog();  // back to full for the next case
    }
}

TEST_F(ExceptScriptEmulatorTest, CreditsEachCoinRequestTwoSecondsAfterIt) {
    const double start = now();
    // The two requests overlap. The second is made at 1.0 s, while the first is due at 2.0 s, so
    // each needs its own timer. The message carries the running total, hence 5 and then 5 + 3 = 8.
    emulator->queryCoins(5);
    simulate(1.0);
    emulator->queryCoins(3);
    // Ends at 1.0 + 2.5 = 3.5 s, after the second answer at 3.0 s.
    simulate(2.5);
    const auto timed = timedMessages();
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_EQ(timed[0].second, (Message{"setGems", "5"}));
    EXPECT_EQ(timed[1].second, (Message{"setGems", "8"}));
    EXPECT_NEAR(timed[0].first - start, 2.0, kFrame + 1e-6);
    EXPECT_NEAR(timed[1].first - start, 3.0, kFrame + 1e-6);
    EXPECT_EQ(coins->realCoins, 8);
}

TEST_F(ExceptScriptEmulatorTest, LuckyDialogAndRewardedVideoRefillAtOnce) {
    using Refill = std::function<void(ExceptScript::JavaActivityEmulator&)>;
    for (const Refill& refill : {Refill([](auto& e) { e.showLuckyDialog(); }), Refill([](auto& e) { e.showRewardedVideo(); })}) {
        // Two spends leave 8, so a refill that added a single HP would give 9 and be noticed.
        emulator->useOneHp();
        emulator->useOneHp();
        clearTrace();
        refill(*emulator);
        EXPECT_EQ(messages(), (std::vector<Message>{{"hpNumSync", "10"}, {"hpTimeSync", "-1"}}));
        EXPECT_EQ(lives->getNumLife(), 10);
    }
}

TEST_F(ExceptScriptEmulatorTest, TheBridgesAdvertRequestIsResumedAtOnce) {
    bridge->showAdIfNecessary();
    EXPECT_EQ(messages(), (std::vector<Message>{{"gameResume", ""}}));
    EXPECT_FALSE(signals->isPause()) << "the emulator's gameResume clears the pause the bridge set";
}

TEST_F(ExceptScriptEmulatorTest, AnswersInFlightEndWithTheEmulator) {
    emulator->queryCoins(5);
    emulator->showRewardedVideoWithType(44);
    // Both answers are still pending here, one due after 0.5 s and one after 2 s. The three
    // seconds that follow outlast both.
    scene().Destroy(&emulator->gameObject());
    simulate(3.0);
    EXPECT_TRUE(messages().empty());
}

}  // namespace
