/*
 * Checks the life count and the refill countdown that LifeManager runs between host messages.
 * HpNumSync sets the count and HpTimeSync the seconds to the next refill, which is stored in the
 * prefs as a date and compared with the device clock as frames pass. The tests advance time with
 * simulate, or jump the clock to imitate a stay in the background, and then read the count, the
 * texts, the panel and the stored date.
 */
#include "engine/DeviceClock.h"
#include "engine/Text.h"
#include "host/JavaActivity.h"
#include "host/LifeManager.h"
#include "host/PPKeys.h"
#include "HostFixture.h"

#include <cmath>

using quillfern::core::LifeManager;
using quillfern::core::PPKeys;

namespace {

TEST(LifeManagerFormat, ShowsMinutesAndSecondsOfTheSpan) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Whole hours drop out: 3700 s is 1 h 1 min 40 s and shows 01:40. Fractions are cut toward
    // zero, so 59.9 gives 59 seconds, and -5.5 gives -05 with the sign on the seconds.
    for (const Case& c : {Case{125, "02:05"}, Case{3700, "01:40"}, Case{180, "03:00"}, Case{59.9, "00:59"},
                          Case{0.5, "00:00"}, Case{0, "00:00"}, Case{-5.5, "00:-05"}})
        EXPECT_EQ(LifeManager::FormatCountdown(c.seconds), c.text) << c.seconds;
}

// Spans of a device clock jumped by millennia keep a well-formed clock face.
TEST(LifeManagerFormat, HugeSpansKeepMinutesAndSecondsInRange) {
    // HUGE_VAL is infinity. Converting a floating-point value that an integer type cannot hold is
    // undefined in C++, so such spans need care before they are split into minutes and seconds.
    for (double span : {2.1e16, 1e300, HUGE_VAL}) {
        const std::string text = LifeManager::FormatCountdown(span);
        // The size is asserted because the substr and stoi calls below rely on the five-character
        // form.
        ASSERT_EQ(text.size(), 5u) << span << " shows " << text;
        EXPECT_EQ(text[2], ':') << text;
        EXPECT_LE(std::stoi(text.substr(0, 2)), 59) << text;
        EXPECT_LE(std::stoi(text.substr(3)), 59) << text;
    }
    EXPECT_EQ(LifeManager::FormatCountdown(std::nan("")), "00:00");
}

class LifeManagerTest : public HostFixture {
protected:
    LifeManagerTest() {
        auto& panel = scene().CreateObject("HpPanel");
        lives = &panel.AddComponent<LifeManager>();
        lives->txNumLife = &scene().CreateObject("txNumLife", &panel).AddComponent<engine::Text>();
        countdown = &scene().CreateObject("CountdownPanel", &panel);
        lives->txCountdown = &scene().CreateObject("txCountdown", countdown).AddComponent<engine::Text>();
        lives->countdownPanel = countdown;
        countdown->SetActive(false);
        scene().FlushAwake();
        lives->SetMaxHp(10);
        lives->SetRefillPeriod(180);
    }
    std::string shownCount() const { return lives->txNumLife->text(); }
    std::string shownCountdown() const { return lives->txCountdown->text(); }
    // Puts the refill time back together from its six integers in the prefs, so a test can compare
    // it as one value.
    engine::DateTime storedRefillTime() const {
        auto& p = const_cast<LifeManagerTest*>(this)->engine().prefs();
        return {p.GetInt(PPKeys::INT_RECOVER_YEAR), p.GetInt(PPKeys::INT_RECOVER_MONTH),
                p.GetInt(PPKeys::INT_RECOVER_DAY), p.GetInt(PPKeys::INT_RECOVER_HOUR),
                p.GetInt(PPKeys::INT_RECOVER_MINUTE), p.GetInt(PPKeys::INT_RECOVER_SECOND)};
    }
    // Floored because the stored date has whole seconds. Call it right before HpTimeSync, with no
    // step between, so both see the same clock.
    engine::DateTime secondsFromNow(double s) { return engine::ToDateTime(std::floor(engine().clock().NowSeconds() + s)); }

    LifeManager* lives = nullptr;
    engine::GameObject* countdown = nullptr;
};

TEST_F(LifeManagerTest, CountsDownOnceASecondAndRefillsLocally) {
    lives->HpNumSync(3);
    lives->HpTimeSync(125);
    EXPECT_EQ(shownCount(), "3");
    EXPECT_EQ(shownCountdown(), "02:05");
    EXPECT_TRUE(countdown->activeSelf());

    // The text changes once a second, not on every frame.
    std::vector<int> changedAt;
    std::string last = shownCountdown();
    for (int frame = 0; frame < 95; ++frame) {
        step();
        if (shownCountdown() != last) changedAt.push_back(frame);
        last = shownCountdown();
    }
    ASSERT_GE(changedAt.size(), 3u);
    // A second is about 30 frames, and 29 leaves room for rounding.
    for (std::size_t i = 1; i < changedAt.size(); ++i) EXPECT_GE(changedAt[i] - changedAt[i - 1], 29);
    EXPECT_EQ(last, "02:01") << "about 121.8 s left";
    // Brings about 121.8 s down to 1.5 s, shown as 00:01 and not yet due.
    simulate(120.3);
    EXPECT_EQ(lives->GetNumLife(), 3);
    EXPECT_EQ(shownCountdown(), "00:01");

    simulate(0.6);  // the countdown passes below one second
    EXPECT_EQ(lives->GetNumLife(), 4);
    EXPECT_EQ(shownCount(), "4");
    EXPECT_EQ(engine().prefs().GetInt(PPKeys::INT_NUM_LIFE), 4);
    simulate(1.0);
    EXPECT_EQ(shownCountdown(), "02:59") << "restarts from the refill period";
    EXPECT_TRUE(countdown->activeSelf());
}

TEST_F(LifeManagerTest, HpTimeSyncStoresTheRefillTime) {
    lives->HpNumSync(5);
    const engine::DateTime expected = secondsFromNow(3700);
    lives->HpTimeSync(3700);
    EXPECT_EQ(shownCountdown(), "01:40");
    EXPECT_EQ(storedRefillTime(), expected);
    EXPECT_EQ(engine().prefs().GetInt(PPKeys::INT_NUM_LIFE), 5);
}

TEST_F(LifeManagerTest, NegativeTimeHidesThePanelButKeepsTheRefillTime) {
    lives->HpNumSync(6);
    lives->HpTimeSync(3);
    lives->HpTimeSync(-1);
    EXPECT_FALSE(countdown->activeSelf());
    // The refill was set for 3 s. After 1.1 s about 1.9 s are left, so only the panel returns;
    // after 2.2 s less than one second is left and the life is added.
    simulate(1.1);
    EXPECT_TRUE(countdown->activeSelf()) << "the next refresh shows it again";
    EXPECT_EQ(lives->GetNumLife(), 6);
    simulate(1.1);
    EXPECT_EQ(lives->GetNumLife(), 7) << "the refill still falls due at the old time";
}

TEST_F(LifeManagerTest, ReachingTheMaximumKeepsTheRefillTimeAndHidesThePanel) {
    lives->HpNumSync(9);
    const engine::DateTime due = secondsFromNow(2);
    lives->HpTimeSync(2);
    simulate(1.5);
    EXPECT_EQ(lives->GetNumLife(), 10);
    EXPECT_FALSE(countdown->activeSelf());
    // At the maximum the stored time is not moved on and soon lies in the past. It is the maximum,
    // not the time, that then holds the count at 10.
    EXPECT_EQ(storedRefillTime(), due);
    simulate(300.0);
    EXPECT_EQ(lives->GetNumLife(), 10);
}

TEST_F(LifeManagerTest, TimeInTheBackgroundIsCaughtUpOneRefillPerFrame) {
    lives->HpNumSync(4);
    lives->HpTimeSync(100);
    step();
    // Refills fall due at 100, 280, 460, 640, 820 and 1000 s, all well within the hour, so each
    // frame finds one overdue until the count is 10. This works because the next refill is
    // reckoned from the previous due time, not from the current one.
    engine().clock().Jump(3600.0);
    for (int expected = 5; expected <= 10; ++expected) {
        step();
        EXPECT_EQ(lives->GetNumLife(), expected);
    }
    steps(3);
    EXPECT_EQ(lives->GetNumLife(), 10);
}

TEST_F(LifeManagerTest, AClockJumpOfMillenniaStillRefillsToTheMaximum) {
    lives->HpNumSync(4);
    lives->HpTimeSync(100);
    step();
    // This is hundreds of millions of years, far beyond a four-digit year, yet the stored date
    // must stay within one. Six refills are needed, so eight frames leave two to spare.
    engine().clock().Jump(2.1e16);
    steps(8);
    EXPECT_EQ(lives->GetNumLife(), 10);
    const engine::DateTime stored = storedRefillTime();
    EXPECT_GE(stored.year, 2026);
    EXPECT_LE(stored.year, 9999);
}

TEST_F(LifeManagerTest, WithoutARefillTimeTheCountClimbsToTheMaximum) {
    lives->HpNumSync(7);
    // With no stored time a refill counts as due on every frame: 7 reaches 10 in three.
    steps(3);
    EXPECT_EQ(lives->GetNumLife(), 10);
}

TEST_F(LifeManagerTest, UseOneLifeAsksTheHostAndLeavesTheCount) {
    make<quillfern::core::JavaActivity>("JavaActivity");
    step();
    lives->HpNumSync(0);
    lives->HpTimeSync(-1);
    lives->SetMaxHp(0);
    lives->UseOneLife();
    EXPECT_TRUE(hostCalls().empty()) << "no HP: nothing is asked";

    lives->SetMaxHp(10);
    lives->HpNumSync(5);
    lives->HpTimeSync(100);
    // The count changes when the host reports a new one. No host answers here, so it stays at 5.
    lives->UseOneLife();
    EXPECT_EQ(hostCalls(), (std::vector<Call>{{"addGamePlayHP", {}}}));
    EXPECT_EQ(lives->GetNumLife(), 5);
}

TEST_F(LifeManagerTest, AddLifeOnlyAsksTheHost) {
    make<quillfern::core::JavaActivity>("JavaActivity");
    step();
    lives->HpNumSync(10);
    // The request goes out even with the count already at its maximum of 10.
    lives->AddLife(2);
    EXPECT_EQ(hostCalls(), (std::vector<Call>{{"earnHP", {"2"}}}));
    EXPECT_EQ(lives->GetNumLife(), 10);
}

}  // namespace
