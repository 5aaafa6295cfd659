/*
 * Builds the host panels on a bare canvas and checks them from both ends: host messages and
 * emulator answers coming in, button clicks and outgoing calls going out. The scene settings
 * choose stand-alone or embedded running, the receiver's name and the emulator's flags, so each
 * test fills them in before the panels are built. Clicks take effect over the following frames, as
 * dialogs, popups and buttons have delays of their own, and the tests run simulated time before
 * they look at the result.
 */
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Text.h"
#include "host/AlertPopup.h"
#include "host/DialogManager.h"
#include "host/GemManager.h"
#include "host/LifeManager.h"
#include "host/OrvaneFunctionCaller.h"
#include "host/PopupManager.h"
#include "hostflags/SystemState.h"
#include "scenes/HostPanels.h"
#include "HostFixture.h"

using quillfern::core::SystemState;
using scenes::HostPanels;

namespace {

class HostPanelsTest : public HostFixture {
protected:
    // The canvas must exist first, as the panels are built under it. The frame at the end lets the
    // start-up exchange with the emulator finish, so tests see panels already filled.
    void build(scenes::GameSettings settings = {}) {
        auto& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        built = HostPanels::Build(engine(), settings, canvas);
        scene().FlushAwake();
        step();
    }
    // Both dialogs have a "btClose", so only objects active in the hierarchy count, which picks
    // the one on the dialog now open. The result is null when no active object has the name, and
    // tests check for that before clicking.
    engine::Button* buttonNamed(std::string_view name) {
        for (auto& o : scene().objects())
            if (o->name() == name && o->activeInHierarchy()) return o->GetComponent<engine::Button>();
        return nullptr;
    }
    HostPanels::Built built;
};

TEST_F(HostPanelsTest, StandAloneTheEmulatorFillsThePanelsAtStart) {
    scenes::GameSettings settings;
    settings.emulatorRewardedVideo = true;
    settings.emulatorDoubleReward = true;
    build(settings);
    EXPECT_TRUE(SystemState::IsOrvaneStandAlone());
    EXPECT_EQ(built.lifeManager->GetMaxLives(), 10);
    EXPECT_EQ(built.lifeManager->GetNumLife(), 10);
    EXPECT_EQ(built.lifeManager->txNumLife->text(), "10");
    EXPECT_EQ(built.gemManager->txAmount->text(), "0");
    EXPECT_TRUE(SystemState::HasRewardedVideo());
    EXPECT_TRUE(SystemState::IsDoubleRewardPeroid());
}

TEST_F(HostPanelsTest, HostMessagesReachTheReceiverByItsConfiguredName) {
    scenes::GameSettings settings;
    settings.hostReceiverName = "HostReceiver";
    build(settings);
    post("HostReceiver", "hpNumSync", "4");
    post("HostReceiver", "hpTimeSync", "125");
    step();
    EXPECT_EQ(built.lifeManager->GetNumLife(), 4);
    EXPECT_TRUE(built.lifeManager->countdownPanel->activeInHierarchy());
    // Only the minutes are compared, so the seconds may already have moved on from 02:05.
    EXPECT_EQ(built.lifeManager->txCountdown->text().substr(0, 3), "02:");
}

// No frame runs between the call and the checks: the count falls from 10 to 9 and a full refill
// period, 03:00, is shown within the call itself.
TEST_F(HostPanelsTest, ThrowsSpendEmulatedHp) {
    build();
    built.lifeManager->UseOneLife();
    EXPECT_EQ(built.lifeManager->GetNumLife(), 9) << "the emulator answers at once";
    EXPECT_EQ(built.lifeManager->txCountdown->text(), "03:00");
}

TEST_F(HostPanelsTest, TheVideoDialogAsksForTheRefillVideoAndCloses) {
    build();
    built.dialogManager->openDialog(1);
    engine::Button* watch = buttonNamed("btWatchVideo");
    ASSERT_NE(watch, nullptr);
    watch->Click();
    simulate(0.2);
    bool asked = false;
    // Looks through all calls and not just the last, since start-up calls are in the trace too.
    for (auto& c : hostCalls()) asked |= c == Call{"showRewardedVideoWithType", {"40"}};
    EXPECT_TRUE(asked);
    EXPECT_EQ(built.dialogManager->CurrentDialog(), -1);
}

TEST_F(HostPanelsTest, EachDialogClosesWithItsButton) {
    build();
    for (int dialog : {0, 1}) {
        built.dialogManager->openDialog(dialog);
        engine::Button* close = buttonNamed("btClose");
        ASSERT_NE(close, nullptr) << dialog;
        close->Click();
        simulate(0.6);  // past the button's own block
        EXPECT_EQ(built.dialogManager->CurrentDialog(), -1) << dialog;
    }
}

TEST_F(HostPanelsTest, TheAlertPopupAnswersItsButtons) {
    build();
    int pressed = 0;
    built.popupManager->OpenAlertPopup("Body", "Go", [&] { ++pressed; }, nullptr);
    // Clicking before the fade has ended would leave pressed at 0.
    simulate(0.5);  // the background takes input once it has faded in
    engine::Button* action = buttonNamed("btAction");
    ASSERT_NE(action, nullptr);
    action->Click();
    simulate(0.2);
    EXPECT_EQ(pressed, 1);
    // The manager lets go of the popup soon after the click, while its objects are only checked to
    // be gone a second later.
    EXPECT_EQ(built.popupManager->PopupOpened(), nullptr);
    simulate(1.0);
    EXPECT_EQ(buttonNamed("btAction"), nullptr) << "the closed popup is gone";
}

// With no emulator to answer, spending a life leaves the count at 3, where the stand-alone test
// sees it drop at once. The attempt is still recorded as one host call, and as the trace is not
// cleared after the build, that count also shows that start-up sent nothing.
TEST_F(HostPanelsTest, EmbeddedWithoutJavaTheCallsAreSkipped) {
    scenes::GameSettings settings;
    settings.host = scenes::HostMode::Jvm;
    build(settings);
    EXPECT_FALSE(SystemState::IsOrvaneStandAlone());
    built.lifeManager->HpNumSync(3);
    built.lifeManager->UseOneLife();
    EXPECT_EQ(built.lifeManager->GetNumLife(), 3);
    EXPECT_EQ(hostCalls().size(), 1u);
}

}  // namespace
