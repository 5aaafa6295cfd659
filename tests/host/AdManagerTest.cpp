/*
 * Checks when a request for an interstitial really goes out to the host and when the game is
 * resumed without one. Requests leave as host calls, the emulator answers through the receiver,
 * and the answers come back to the ad manager, which runs the stored callbacks. Two things hold an
 * interstitial back: a cooldown counted in game time, and a waiver earned by a watched spinner
 * video. The tests therefore advance simulated time and then read the recorded calls, the log and
 * the callback counters.
 */
#include "host/AdManager.h"
#include "host/JavaActivity.h"
#include "host/JavaActivityEmulator.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"
#include "HostFixture.h"

using quillfern::core::AdManager;
using quillfern::core::SystemState;

namespace {

// Stand-alone with the emulator: an interstitial request is answered by an
// immediate gameResume, and videos complete 0.1 s after they are asked for.
class AdManagerTest : public HostFixture {
protected:
    // The start-up frame runs before the counting callback is installed and the trace is cleared,
    // so each test begins with no calls recorded and resumed at 0.
    AdManagerTest() {
        scene().CreateObject("JavaActivity").AddComponent<quillfern::core::JavaActivity>();
        scene().CreateObject("OrvaneFunctionCaller").AddComponent<quillfern::core::OrvaneFunctionCaller>();
        scene().CreateObject("JavaActivityEmulator").AddComponent<quillfern::core::JavaActivityEmulator>();
        ads = &scene().CreateObject("AdManager").AddComponent<AdManager>();
        scene().FlushAwake();
        step();
        ads->ReplaceOnResumeCallback([this] { ++resumed; });
        clearTrace();
    }
    // The analytics events sent so far, without their wire prefix.
    std::vector<std::string> events() const {
        // The prefix is cut by its length and not checked, so an event sent with another prefix
        // would come out garbled and fail the comparison.
        std::vector<std::string> out;
        for (auto& c : hostCalls())
            if (c.method == "sendFirebaseLogEvent") out.push_back(c.args.at(0).substr(std::string("orvane_").size()));
        return out;
    }
    int interstitialsAsked() const {
        int n = 0;
        for (auto& c : hostCalls()) n += c.method == "showInterstitialAd";
        return n;
    }

    AdManager* ads = nullptr;
    int resumed = 0;
};

// Two seconds in, the cooldown of four is still running: no advert is asked for, yet the resume
// callback runs, so the caller goes on either way. The callback stays installed after it has run,
// which is why the count goes from 1 to 2.
TEST_F(AdManagerTest, ASecondShotInsideTheCooldownResumesAtOnce) {
    ads->ShowInterstitial();
    EXPECT_EQ(interstitialsAsked(), 1);
    EXPECT_EQ(resumed, 1) << "the emulator's gameResume";
    EXPECT_FALSE(SystemState::IsPause());

    simulate(2.0);
    clearTrace();
    ads->ShowInterstitial();
    EXPECT_EQ(events(), (std::vector<std::string>{"interstitial_call", "ignore_interstitial_while_CD"}));
    EXPECT_EQ(interstitialsAsked(), 0);
    EXPECT_EQ(resumed, 2);
}

// Each remaining second is logged as a bare number and matches CooldownLeft: 4 at once, then 3, 2
// and 1 at one-second steps. At 0 the next request goes out again.
TEST_F(AdManagerTest, TheCooldownCountsDownWholeSecondsOfGameTime) {
    ads->ShowInterstitial();
    for (const char* line : {"4", "3", "2", "1"}) {
        EXPECT_TRUE(logged(line)) << line;
        EXPECT_EQ(ads->CooldownLeft(), std::stoi(line));
        simulate(1.0);
    }
    EXPECT_EQ(ads->CooldownLeft(), 0);
    clearTrace();
    ads->ShowInterstitial();
    EXPECT_EQ(interstitialsAsked(), 1);
}

TEST_F(AdManagerTest, AWatchedSpinnerVideoWaivesOnlyTheNextInterstitial) {
    int spun = 0;
    ads->ShowSpinnerVideo([&] { ++spun; });
    EXPECT_EQ(hostCalls().front(), (Call{"showRewardedVideoWithType", {"44"}}));
    // Just past the emulator's 0.1 s, so the completion has been reported by now.
    simulate(0.15);
    EXPECT_EQ(spun, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"rv_complete_type_44"}));

    clearTrace();
    ads->ShowInterstitial();
    EXPECT_EQ(events(), (std::vector<std::string>{"interstitial_call", "ignore_interstitial_after_RV"}));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(ads->CooldownLeft(), 0) << "no cooldown starts";

    clearTrace();
    // The waiver was used up by the request before, which started no cooldown, so nothing holds
    // this one back.
    ads->ShowInterstitial();
    EXPECT_EQ(interstitialsAsked(), 1) << "the next request is judged by the cooldown again";
    EXPECT_EQ(spun, 1);
}

// Type 40 differs from the spinner's 44 in that its completion leaves no waiver: the next
// interstitial is asked for as usual.
TEST_F(AdManagerTest, AWatchedRefillVideoRunsNoCallbackAndWaivesNothing) {
    ads->ShowRefillVideo();
    EXPECT_EQ(hostCalls().front(), (Call{"showRewardedVideoWithType", {"40"}}));
    simulate(0.15);
    clearTrace();
    ads->ShowInterstitial();
    EXPECT_EQ(interstitialsAsked(), 1);
}

TEST_F(AdManagerTest, TheReportedTypeIsNotComparedWithTheRequest) {
    int spun = 0;
    ads->ShowSpinnerVideo([&] { ++spun; });
    // Type 40 is reported while a request of type 44 is waiting. The waiting callback runs all the
    // same and is taken off the list, while the event carries the type that was reported.
    ads->OnRewardedVideoCompleted(40);
    EXPECT_EQ(spun, 1);
    EXPECT_EQ(events().back(), "rv_complete_type_40");
    simulate(0.15);  // the emulator's own report finds the list empty
    EXPECT_EQ(spun, 1);
    EXPECT_EQ(events().back(), "rv_complete_type_44");
}

TEST_F(AdManagerTest, ANewVideoRequestReplacesAnUnfinishedOne) {
    int first = 0, second = 0;
    ads->ShowSpinnerVideo([&] { ++first; });
    ads->ShowSpinnerVideo([&] { ++second; });
    // Both requests were sent, so the emulator reports twice within this time, but only the second
    // callback is still stored.
    simulate(0.15);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the first report runs the remaining request; the second finds nothing";
}

// The fixture's own callback is replaced as well, so resumed stays at 0 along with a.
TEST_F(AdManagerTest, ReplacingTheResumeCallbackKeepsOnlyTheLast) {
    int a = 0, b = 0;
    ads->ReplaceOnResumeCallback([&] { ++a; });
    ads->ReplaceOnResumeCallback([&] { ++b; });
    EXPECT_TRUE(logged("ReplaceCallback"));
    ads->OnGameResume();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(resumed, 0);
}

}  // namespace
