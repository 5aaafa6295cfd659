/*
 * Checks the gem balance display and the two gem requests to the host, earning and spending. The
 * fixture wires a GemManager to a text, a waiting panel and a JavaActivity but adds no emulator,
 * so each test plays the host itself by calling SetAmount or ConsumeCallback. Requests are read
 * back from the trace, and simulated time drives the count-up and the ten-second time-out.
 */
#include "engine/CanvasGroup.h"
#include "engine/Text.h"
#include "host/GemManager.h"
#include "host/JavaActivity.h"
#include "presentation/FadeInOutEffect.h"
#include "HostFixture.h"

#include <set>

using quillfern::core::GemManager;

namespace {

TEST(GemManagerFormat, WritesWholeNumbersWithThousandsSeparators) {
    struct Case {
        double value;
        const char* text;
    };
    // 999.4 and 999.5 lie either side of the rounding step: the second becomes 1000 and so also
    // gains a separator. The minus sign takes no part in the grouping, hence -1,500.
    for (const Case& c : {Case{0, "0"}, Case{999.4, "999"}, Case{999.5, "1,000"}, Case{1200, "1,200"},
                          Case{1229.6, "1,230"}, Case{1234567, "1,234,567"}, Case{-1500, "-1,500"}})
        EXPECT_EQ(GemManager::FormatN0(c.value), c.text) << c.value;
}

class GemManagerTest : public HostFixture {
protected:
    GemManagerTest() {
        auto& panel = scene().CreateObject("GemPanel");
        gems = &panel.AddComponent<GemManager>();
        gems->txAmount = &scene().CreateObject("txAmount", &panel).AddComponent<engine::Text>();
        auto& waiting = scene().CreateObject("GemWaitingPanel");
        group = &waiting.AddComponent<engine::CanvasGroup>();
        gems->waitingPanel = &waiting.AddComponent<FadeInOutEffect>();
        waitingPanel = &waiting;
        scene().CreateObject("JavaActivity").AddComponent<quillfern::core::JavaActivity>();
        scene().FlushAwake();
        step();
        // The panel starts out inactive, so an active panel later on proves that a request showed
        // it.
        gems->waitingPanel->Hide();
    }
    std::string shown() const { return gems->txAmount->text(); }

    GemManager* gems = nullptr;
    engine::GameObject* waitingPanel = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(GemManagerTest, ShowsTheBalanceBeforeTheFirstFrame) { EXPECT_EQ(shown(), "0"); }

TEST_F(GemManagerTest, NothingIsEarnedOrSpentForZeroOrLess) {
    gems->SetAmount(40);
    for (int n : {0, -5}) {
        gems->AskForGemFromServer(n);
        gems->ConsumeGemFromServer(n, [] {});
    }
    steps(3);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_EQ(shown(), "40");
    EXPECT_FALSE(waitingPanel->activeSelf()) << "the waiting panel was never shown";
}

TEST_F(GemManagerTest, CountsUpThenShowsTheReportedBalance) {
    gems->SetAmount(1200);
    gems->AskForGemFromServer(30);
    EXPECT_EQ(hostCalls(), (std::vector<Call>{{"earnGemFromReward", {"30"}}}));
    // Collects the distinct texts shown. The texts of this count-up have equal width, so ordering
    // them as strings also orders them as numbers, and begin() is the lowest.
    std::set<std::string> seen{shown()};
    // Eleven frames of about 0.033 s come to some 0.37 s, still inside the 0.4 s count-up.
    for (int i = 0; i < 11; ++i) {
        step();
        seen.insert(shown());
    }
    EXPECT_EQ(*seen.begin(), "1,200");
    EXPECT_GT(seen.size(), 5u);
    for (const std::string& text : seen) EXPECT_TRUE(text >= "1,200" && text < "1,230") << text;
    EXPECT_EQ(gems->Amount(), 1200) << "the balance waits for the host app";

    simulate(0.2);
    const std::string afterCountUp = shown();
    EXPECT_NE(afterCountUp, "1,230") << "the count-up does not write its final value";
    gems->SetAmount(1230);
    // A reported balance is written without a separator, unlike the count-up's texts, so the two
    // can be told apart here.
    EXPECT_EQ(shown(), "1230");
}

TEST_F(GemManagerTest, ABalanceReportedDuringTheCountUpIsShownWhenItEnds) {
    gems->AskForGemFromServer(30);
    step();
    gems->SetAmount(500);
    EXPECT_NE(shown(), "500");
    simulate(0.3);  // the count-up has run 0.33 s of its 0.4 s
    EXPECT_NE(shown(), "500");
    simulate(0.2);  // ended, and the next 0.1 s check has shown the balance
    EXPECT_EQ(shown(), "500");
}

TEST_F(GemManagerTest, SpendingWaitsForTheConfirmation) {
    int confirmed = 0;
    gems->ConsumeGemFromServer(20, [&] { ++confirmed; });
    EXPECT_TRUE(waitingPanel->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(hostCalls(), (std::vector<Call>{{"consumeGems", {"20"}}}));

    simulate(2.0);
    gems->ConsumeCallback();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(waitingPanel->activeSelf());
    gems->ConsumeCallback();
    EXPECT_EQ(confirmed, 1) << "a second confirmation has nothing to run";
    // Runs past the time-out of the request confirmed above, which must not bring the panel back.
    simulate(10.0);
    EXPECT_FALSE(waitingPanel->activeSelf());
}

TEST_F(GemManagerTest, AConfirmationAfterTheTimeOutRunsNothing) {
    int confirmed = 0;
    gems->ConsumeGemFromServer(20, [&] { ++confirmed; });
    // 9.9 s is just inside the ten-second limit, and the further 0.2 s goes just past it.
    simulate(9.9);
    EXPECT_TRUE(waitingPanel->activeSelf());
    simulate(0.2);
    EXPECT_FALSE(waitingPanel->activeSelf());
    gems->ConsumeCallback();
    EXPECT_EQ(confirmed, 0);

    // The late confirmation removed the old callback: a new request runs only its own.
    int later = 0;
    gems->ConsumeGemFromServer(5, [&] { ++later; });
    gems->ConsumeCallback();
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(GemManagerTest, ASecondRequestIsNotEndedByTheFirstTimeOut) {
    int second = 0;
    gems->ConsumeGemFromServer(20, nullptr);
    simulate(6.0);
    // Made at 6 s, this request has waited only 6 s when the first one's clock reads 12 s, so the
    // panel must still be up.
    gems->ConsumeGemFromServer(5, [&] { ++second; });
    simulate(6.0);  // past the first request's ten seconds
    EXPECT_TRUE(waitingPanel->activeSelf());
    gems->ConsumeCallback();
    EXPECT_EQ(second, 1);
}

}  // namespace
