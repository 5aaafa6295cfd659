/*
 * Checks what JavaActivityEmulator sends back in place of a Java host, and when. Each test calls
 * build(), which creates a receiver and an emulator and runs one step, so the start-up messages
 * are already in the trace; clearTrace() then separates them from the answers under test. Moving
 * the scene on with step(), steps() or simulate() shows which answers come at once and which come
 * after a delay.
 */
#include "host/JavaActivityEmulator.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"
#include "HostFixture.h"

using quillfern::core::JavaActivityEmulator;
using quillfern::core::OrvaneFunctionCaller;
using Messages = std::vector<std::pair<std::string, std::string>>;

namespace {

class JavaActivityEmulatorTest : public HostFixture {
protected:
    // The emulator answers a receiver; the scene has no managers, so the
    // answers only show in the trace.
    void build(bool video = false, bool doubleReward = false, CountryIndex country = CountryIndex::US) {
        make<OrvaneFunctionCaller>("OrvaneFunctionCaller");
        auto& o = scene().CreateObject("JavaActivityEmulator");
        auto& e = o.AddComponent<JavaActivityEmulator>();
        // Set before FlushAwake() and the first step, because the start-up messages are made from
        // these values.
        e.hasRewardedVideo = video;
        e.isDoubleRewardPeriod = doubleReward;
        e.country = country;
        scene().FlushAwake();
        emulator = &e;
        step();  // Start
    }
    // Null until build() has run; the scene's object holds the component.
    JavaActivityEmulator* emulator = nullptr;
};

TEST_F(JavaActivityEmulatorTest, StartUpAnnouncesWhatAHostAppWould) {
    build(true, false, CountryIndex::JP);
    EXPECT_EQ(hostMessages(), (Messages{{"setMaxHp", "10"}, {"setRefillPeriod", "180"}, {"hpNumSync", "10"},
                                         {"hpTimeSync", "-1"}, {"setGems", "0"}, {"setRewardedVideo", ""},
                                         {"clearDoubleReward", ""}, {"setCountry", "JP"}}));
    EXPECT_TRUE(quillfern::core::SystemState::HasRewardedVideo());
}

TEST_F(JavaActivityEmulatorTest, EmbeddedStartUpAnnouncesNothing) {
    quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = true;
    build(true, true);
    EXPECT_TRUE(hostMessages().empty());
}

TEST_F(JavaActivityEmulatorTest, TheRefillClockRestartsOnlyWhenTheCountLeavesTheMaximum) {
    build();
    clearTrace();
    emulator->AddGamePlayHp();
    // 10 - 1 = 9 leaves the maximum, so the refill clock starts at its full 180 seconds.
    EXPECT_EQ(hostMessages(), (Messages{{"hpNumSync", "9"}, {"hpTimeSync", "180"}}));

    simulate(30.0);
    clearTrace();
    emulator->AddGamePlayHp();
    const Messages answer = hostMessages();
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0], (std::pair<std::string, std::string>{"hpNumSync", "8"}));
    // 180 - 30 = 150, and 149 is accepted too because summed frame times can land on either side
    // of a whole second.
    EXPECT_TRUE(answer[1].second == "149" || answer[1].second == "150") << answer[1].second;
}

TEST_F(JavaActivityEmulatorTest, TheCountRisesSilentlyAfterARefillPeriod) {
    build();
    emulator->AddGamePlayHp();
    emulator->AddGamePlayHp();
    clearTrace();
    // The clock has run since the first of the two calls: 179 s is short of the 180 s period and
    // 180.5 s is past it, so 8 becomes 9.
    simulate(179.0);
    EXPECT_EQ(emulator->numHp(), 8);
    simulate(1.5);
    EXPECT_EQ(emulator->numHp(), 9);
    EXPECT_TRUE(hostMessages().empty());
}

TEST_F(JavaActivityEmulatorTest, ASpinnerVideoOnlyReportsCompletionAfterTheServerDelay) {
    build();
    clearTrace();
    emulator->ShowRewardedVideoWithType(44);
    EXPECT_TRUE(hostMessages().empty());
    step();
    EXPECT_TRUE(hostMessages().empty()) << "not yet at 0.033 s";
    simulate(0.1);
    EXPECT_EQ(hostMessages(), (Messages{{"onRewardedVideoCompleted", "44"}}));
}

TEST_F(JavaActivityEmulatorTest, ARefillVideoRefillsAtOnceThenReportsCompletion) {
    build();
    emulator->AddGamePlayHp();
    clearTrace();
    emulator->ShowRewardedVideoWithType(40);
    EXPECT_EQ(hostMessages(), (Messages{{"hpNumSync", "10"}, {"hpTimeSync", "-1"}}));
    simulate(0.15);
    EXPECT_EQ(hostMessages().back(), (std::pair<std::string, std::string>{"onRewardedVideoCompleted", "40"}));
}

TEST_F(JavaActivityEmulatorTest, GemAnswersComeAfterTheServerDelay) {
    build();
    clearTrace();
    emulator->AskForGem(30);
    steps(2);
    EXPECT_TRUE(hostMessages().empty());
    simulate(0.1);
    EXPECT_EQ(hostMessages(), (Messages{{"setGems", "30"}}));

    clearTrace();
    emulator->ConsumeGems(50);
    simulate(0.15);
    // 30 - 50 = -20: the balance is not stopped at zero.
    EXPECT_EQ(hostMessages(), (Messages{{"setGems", "-20"}, {"onConsumeResultReceived", ""}}));
}

TEST_F(JavaActivityEmulatorTest, AdvertsResumeAtOnceAndLuckyDialogRefills) {
    build();
    clearTrace();
    emulator->ShowAdIfNecessary();
    EXPECT_EQ(hostMessages(), (Messages{{"gameResume", ""}}));
    emulator->UseOneHp();
    // The logged number is the count before the spend, which leaves 9 for the dialog to refill.
    EXPECT_TRUE(logged("UseOneHp: 10"));
    clearTrace();
    emulator->ShowLuckyDialog();
    EXPECT_EQ(hostMessages(), (Messages{{"hpNumSync", "10"}, {"hpTimeSync", "-1"}}));
}

}  // namespace
