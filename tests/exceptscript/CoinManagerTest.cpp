// The framework's coin display: earned coins show at once and leave in
// batches at most every 3 s; the host's balance replaces what was held; the
// count-up ends on the exact total.
#include "FrameworkFixture.h"

namespace {

class ExceptScriptCoinTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::Options o;
        o.emulator = true;
        build(o);
        clearTrace();
    }
    // The coin requests sent so far, with the game time of each.
    std::vector<std::pair<double, std::string>> requests() const {
        std::vector<std::pair<double, std::string>> out;
        for (auto& e : traceEvents("host_call"))
            if (e["op"] == "ExceptScript.queryForCoin") out.emplace_back(e["t"].get<double>(), e["args"][0]);
        return out;
    }
    std::string shown() const { return coins->txNumCoin->text(); }
};

TEST_F(ExceptScriptCoinTest, FiveThenThreeOneSecondLaterLeaveInTwoBatches) {
    // The batching clock runs from the first earning; let it pass 3 s first.
    coins->askForCoinFromServer(1);
    simulate(5.5);
    ASSERT_EQ(requests().size(), 1u);
    clearTrace();
    simulate(4.0);  // the last request is now more than 3 s ago

    const double earned = now();
    coins->askForCoinFromServer(5);
    step();
    simulate(1.0);
    coins->askForCoinFromServer(3);
    EXPECT_EQ(shown(), "9");
    simulate(2.5);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, "5");
    EXPECT_NEAR(sent[0].first - earned, kFrame, 1e-6) << "the 5 leave on the next frame";
    EXPECT_EQ(sent[1].second, "3");
    EXPECT_NEAR(sent[1].first - sent[0].first, 3.0, kFrame + 1e-6) << "the 3 wait 3 s after the first request";
    simulate(2.5);
    EXPECT_EQ(coins->realCoins, 9);
    EXPECT_EQ(coins->coinToHold, 0);
}

TEST_F(ExceptScriptCoinTest, EarningShowsAtOnceAndAShortBalanceShowsOnlyAtTheNextRefresh) {
    // The host here is a test that answers by hand.
    scene().Destroy(&emulator->gameObject());
    struct Case {
        int reported;
        const char* afterSetGems;
        const char* afterUpdate;
    };
    for (const Case& c : {Case{12, "12", "12"}, Case{11, "12", "11"}}) {
        deliver("setGems", "10");
        deliver("updateGemUI");
        coins->askForCoinFromServer(2);
        EXPECT_EQ(shown(), "12") << "at once";
        simulate(3.1);  // the 2 are requested and held
        ASSERT_EQ(coins->coinToHold, 2);
        deliver("setGems", std::to_string(c.reported));
        EXPECT_EQ(shown(), c.afterSetGems) << c.reported;
        deliver("updateGemUI");
        EXPECT_EQ(shown(), c.afterUpdate) << c.reported;
    }
}

TEST_F(ExceptScriptCoinTest, TheCountUpRisesForAThirdOfASecondAndEndsOnExactlyTen) {
    coins->askForCoinWithAnim(10);
    std::vector<int> seen;
    for (int frame = 0; frame < 15; ++frame) {
        step();
        seen.push_back(std::stoi(shown()));
    }
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LT(seen[5], 10) << "still counting after 0.2 s";
    EXPECT_EQ(seen.back(), 10);
    EXPECT_EQ(coins->coinDisplay, 10);
    const auto changes = traceEvents("text");
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back()["t"].get<double>() - changes.front()["t"].get<double>(), 0.3, 2 * kFrame);
}

// The count-up ends on the total at its end, so coins earned while it runs
// stay in it; a confirmed balance above the shown number shows at once (one
// below it still waits for the next refresh, as tested above).
TEST_F(ExceptScriptCoinTest, TheCountUpEndsOnTheLiveTotalAndAHigherBalanceShowsAtOnce) {
    scene().Destroy(&emulator->gameObject());  // the host answers by hand
    coins->askForCoinWithAnim(10);
    step();
    step();
    coins->askForCoinFromServer(5);
    EXPECT_EQ(shown(), "15") << "earned coins show at once";
    simulate(0.5);
    EXPECT_EQ(shown(), "15") << "the count-up went back to the total it started with";
    EXPECT_EQ(coins->coinDisplay, 15);

    simulate(3.0);  // the 15 leave and are held
    ASSERT_EQ(coins->coinToHold, 15);
    deliver("setGems", "40");  // the host's balance, with coins from elsewhere
    EXPECT_EQ(shown(), "40");
    EXPECT_EQ(coins->coinDisplay, 40);
}

TEST_F(ExceptScriptCoinTest, ASecondBatchBeforeTheFirstIsConfirmedReplacesWhatWasHeld) {
    coins->askForCoinFromServer(4);
    simulate(3.1);  // the 4 leave
    EXPECT_EQ(coins->coinToHold, 4);
    coins->askForCoinFromServer(6);
    // The emulator confirms after 2 s; a host that has not answered yet:
    scene().Destroy(&emulator->gameObject());
    simulate(3.1);  // the 6 leave, unconfirmed
    EXPECT_EQ(coins->coinToHold, 6);
    coins->updateCoinPanel();
    EXPECT_EQ(shown(), "6") << "the held 4 are no longer in the total";
}

TEST_F(ExceptScriptCoinTest, ABalanceAtTheTopOfTheRangeDoesNotWrapTheShownTotal) {
    deliver("setGems", "2147483647");
    coins->askForCoinFromServer(5);
    EXPECT_EQ(shown(), "2147483647");
    coins->askForCoinWithAnim(10);
    simulate(0.5);
    EXPECT_EQ(shown(), "2147483647");
}

TEST_F(ExceptScriptCoinTest, NothingIsRequestedBeforeTheFirstEarning) {
    simulate(10.0);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(coins->startAsk);
}

}  // namespace
