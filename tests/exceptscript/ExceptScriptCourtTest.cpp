// The framework inside the court scene as --framework exceptscript builds
// it (result-panel variant, the court's emulator on US): where it reaches
// into the court (the next ball, the bonus spinner, the marquee and spinner
// captions) and its developer panel, pressed by label as the scenario
// script presses it.
#include "court/GameSystem.h"
#include "court/GameResultPanel.h"
#include "court/ScoreManager.h"
#include "court/SpinnerManager.h"
#include "engine/HostMessageRouter.h"
#include "engine/null/ScriptedGui.h"
#include "engine/Text.h"
#include "exceptscript/AdManager.h"
#include "exceptscript/CoinManager.h"
#include "exceptscript/DeveloperPanel.h"
#include "exceptscript/JavaActivity.h"
#include "exceptscript/LifeManager.h"
#include "exceptscript/Localization.h"
#include "hostflags/JavaConfig.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"
#include "presentation/Marquee.h"
#include "presentation/MarqueeManager.h"
#include "scenes/CourtScene.h"
#include "support/EngineFixture.h"

#include <functional>

namespace {

class ExceptScriptCourtTest : public EngineFixture {
protected:
    void SetUp() override {
        scenes::GameSettings settings;
        settings.variant = scenes::Variant::ResultPanel;
        settings.framework = scenes::Framework::ExceptScript;
        // The gui is attached after the scene is built and before the first frame, so the
        // developer panel is drawn through it from the start.
        scenes::CourtScene::Build(engine(), settings);
        engine().SetGui(&gui);
        step();
    }
    void TearDown() override {
        // The gui is a member of this class and is destroyed before the base fixture, so the
        // engine must let go of it first.
        engine().SetGui(nullptr);
        EngineFixture::TearDown();
    }
    void press(const std::string& label) {
        gui.Press(label);
        // The panel sees the press when it draws its buttons in this frame, so its effect can be
        // checked as soon as the helper returns.
        step();
    }
    long ballsCreated() const {
        long n = 0;
        // The comparison adds 0 or 1 for each event. The tests clear the trace beforehand, so that
        // balls placed while the scene was being set up do not count.
        for (auto& e : traceEvents("create")) n += e["object"] == "Ball";
        return n;
    }
    long advertsAsked() const {
        long n = 0;
        // Counts requests for interstitials only. Rewarded videos go out under another operation
        // and do not show up here.
        for (auto& e : traceEvents("host_call")) n += e["op"] == "ExceptScript.showAdIfNecessary";
        return n;
    }
    // Takes the waiting ball away, as a judged throw does before the next one is placed.
    void removeBall() {
        engine::GameObject* ball = GameSystem::Instance()->GetBall();
        ASSERT_NE(ball, nullptr);
        scene().Destroy(ball);
        // The court gives up its ball once the destruction has run, so a frame must pass before
        // GetBall returns null. A failed ASSERT leaves this helper but not the test that called
        // it.
        step();
        ASSERT_EQ(GameSystem::Instance()->GetBall(), nullptr);
    }
    // The spinner on offer, as the result panel offers it after a run of 20 points.
    void offerSpinner() {
        ScoreManager::Instance()->AddScore(20);
        SpinnerManager::Instance()->gameResultPanel->Show();
        simulate(0.5);
    }

    engine::ScriptedGui gui{engine()};
};

// The first call asks the host for an advert and starts the 15 s cooldown. The second comes at 14
// s, asks for nothing and places the ball itself. At 15.1 s the timer has reached 0 and the third
// call asks again.
TEST_F(ExceptScriptCourtTest, AnInterstitialWithinTheCooldownPlacesTheNextBall) {
    auto* ads = ExceptScript::AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    removeBall();
    // Cleared after the ball is taken away, so the counts below hold only what the interstitial
    // calls cause.
    clearTrace();
    ads->showIntersitial();
    EXPECT_EQ(advertsAsked(), 1);
    EXPECT_EQ(ballsCreated(), 0) << "the advert's answer places no ball";
    simulate(14.0);
    ads->showIntersitial();
    EXPECT_EQ(advertsAsked(), 1);
    EXPECT_EQ(ballsCreated(), 1);
    simulate(1.1);
    EXPECT_EQ(ads->timer(), 0);
    ads->showIntersitial();
    EXPECT_EQ(advertsAsked(), 2) << "the cooldown is over after 15 s";
}

TEST_F(ExceptScriptCourtTest, ASpinnerVideoSpinsTheSpinnerAndNoAdvertIsAskedForAgain) {
    offerSpinner();
    clearTrace();
    press("Spinner video");
    simulate(0.6);
    EXPECT_TRUE(ExceptScript::AdManager::Instance()->afterRewardedVideo);
    // Leaves the spinner time to run to its end, which is recognised by the line it logs.
    simulate(4.0);
    bool spun = false;
    for (const auto& line : logLines()) spun |= line == "AfterSpin";
    EXPECT_TRUE(spun) << "the spinner did not run";
    for (int i = 0; i < 3; ++i) {
        // Each wait is longer than the 15 s cooldown, so the cooldown cannot be what keeps the
        // three calls from asking for an advert.
        simulate(16.0);
        ExceptScript::AdManager::Instance()->showIntersitial();
    }
    EXPECT_EQ(advertsAsked(), 0);
}

// The framework and the court each have a Localization class, and the leading colons pick the
// court's. They start in different languages, so a caption written by the wrong one would show.
TEST_F(ExceptScriptCourtTest, TheCourtsCaptionsFollowTheCourtsLanguageNotTheFrameworks) {
    // The framework's emulator said JP, the court's US.
    EXPECT_EQ(ExceptScript::Localization::Instance()->getLanguage(), 1);
    EXPECT_EQ(::Localization::Instance()->Language(), ::Localization::EN);
    // Taken before the framework's language is set, to compare with the spinner caption
    // afterwards.
    const std::string english = ::Localization::Instance()->Text(StringMapping::Spin);
    // Brings up the marquee with the bonus caption, which needs a frame before it can be looked
    // up.
    quillfern::core::SystemState::SetDoubleReward(true);
    step();
    Marquee* marquee = MarqueeManager::Instance()->marquee();
    ASSERT_NE(marquee, nullptr);
    // Sets the language the framework already has, JP, so that it applies its captions and objects
    // again. The court's two captions must stay as they were, while the framework's own badges
    // follow JP.
    ExceptScript::Localization::Instance()->setLanguage(1);
    EXPECT_EQ(SpinnerManager::Instance()->txSpin->text(), english);
    EXPECT_EQ(marquee->GetComponent<engine::Text>()->text(), ::Localization::Instance()->Text(StringMapping::BonusPeriod));
    const auto* framework = ExceptScript::Localization::Instance();
    ASSERT_EQ(framework->jpObjects.size(), 1u);
    ASSERT_EQ(framework->usObjects.size(), 1u);
    EXPECT_EQ(framework->jpObjects[0]->name(), "JpOnlyBadge");
    EXPECT_TRUE(framework->jpObjects[0]->activeSelf());
    EXPECT_FALSE(framework->usObjects[0]->activeSelf());
}

TEST_F(ExceptScriptCourtTest, EveryPanelButtonReachesItsOperation) {
    struct Case {
        const char* label;
        std::vector<std::string> ops;  // traced outbound operations, in order
        std::function<void()> check;
    };
    auto* coins = ExceptScript::CoinManager::Instance();
    auto* lives = ExceptScript::LifeManager::Instance();
    // The rows share one scene and build on each other, so their order matters. The coins to ask
    // for add up to 5, 8 and 18, and the life used in the fifth row is given back by the video in
    // the sixth. Earning sends nothing in its own frame, which is why those rows list no
    // operation.
    const Case cases[] = {
        {"Earn 5 coins", {}, [&] { EXPECT_EQ(coins->coinToAsk, 5); }},
        {"Earn 3 coins", {}, [&] { EXPECT_EQ(coins->coinToAsk, 8); }},
        {"Earn 10 coins (count-up)", {}, [&] { EXPECT_EQ(coins->coinToAsk, 18); }},
        {"Show interstitial", {"ExceptScript.showAdIfNecessary"}, [] {}},
        {"Use one HP", {"ExceptScript.useOneHp"}, [&] { EXPECT_EQ(lives->getNumLife(), 9); }},
        {"Refill video", {"ExceptScript.showRewardedVideoWithType"}, [&] { EXPECT_EQ(lives->getNumLife(), 10); }},
        {"Spinner video", {"ExceptScript.showRewardedVideoWithType"}, [] {}},
        {"Lucky dialog", {"ExceptScript.showLuckyDialog"}, [&] { EXPECT_EQ(lives->getNumLife(), 10); }},
    };
    for (const Case& c : cases) {
        clearTrace();
        press(c.label);
        std::vector<std::string> ops;
        // Searching back from position 0 matches only at the start of the name, so this keeps the
        // framework's operations and drops the court's.
        for (auto& e : traceEvents("host_call"))
            if (e["op"].get<std::string>().rfind("ExceptScript.", 0) == 0) ops.push_back(e["op"]);
        EXPECT_EQ(ops, c.ops) << c.label;
        c.check();
        // A label that no button carries is reported in the log. Without this check, a renamed
        // button could pass unnoticed in a row that expects little else.
        for (const auto& line : logLines()) EXPECT_EQ(line.find("imgui: no button"), std::string::npos) << c.label;
    }
}

TEST_F(ExceptScriptCourtTest, ThePanelShowsTheFrameworksState) {
    auto* panel = scene().Find("ExceptScriptPanel")->GetComponent<ExceptScript::DeveloperPanel>();
    EXPECT_EQ(panel->StateLine(), "HP 10/10 --:--  coins 0  JP");
    press("Use one HP");
    press("Earn 5 coins");
    // The countdown replaces the dashes as soon as a life is missing. The coins appear in the line
    // at once, before they have been requested from the host.
    EXPECT_EQ(panel->StateLine(), "HP 9/10 02:59  coins 5  JP");
}

// Each message names its receiver. The two countries are the reverse of what each side started
// with, so both languages have to change, and neither message may reach the other's receiver.
TEST_F(ExceptScriptCourtTest, TheCourtsReceiverKeepsWorkingBesideIt) {
    engine().host().queue().Post({"OrvaneFunctionCaller", "setCountry", "JP"});
    engine().host().queue().Post({"ExceptScriptReceiver", "setCountry", "US"});
    // Posted messages wait in the queue until a frame runs.
    step();
    EXPECT_EQ(::Localization::Instance()->Language(), ::Localization::JP);
    EXPECT_EQ(ExceptScript::Localization::Instance()->getLanguage(), 0);
}

}  // namespace
