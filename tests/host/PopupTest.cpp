/*
 * Drives buttons, press events and popups by hand and advances simulated time to check when their
 * effects happen. The button tests measure the delay and the blocking time between a click and its
 * action. The popup tests build a manager, a background and a template in the fixture, open copies
 * of that template through the manager, and follow closing from the callbacks through to the
 * object's destruction and the background's fade. Callbacks count into local or fixture variables,
 * so a count shows both that something ran and how often.
 */
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "host/AlertPopup.h"
#include "host/AnimatedButton.h"
#include "host/PopupManager.h"
#include "host/PopupsHandler.h"
#include "host/PressEvent.h"
#include "presentation/FadeInOutEffect.h"
#include "HostFixture.h"

using quillfern::core::AlertPopup;
using quillfern::core::AnimatedButton;
using quillfern::core::PressEvent;
using quillfern::gamename::PopupManager;

namespace {

class AnimatedButtonTest : public HostFixture {
protected:
    AnimatedButtonTest() {
        auto [o, button, animator, animated] = make<engine::Button, engine::Animator, AnimatedButton>("btPlay");
        engine::AnimationClip pressed;
        pressed.length = 0.2f;
        animator.AddState("Pressed", pressed);
        // The local names hide the members of the same name, hence the this-> on the left. The
        // pointers refer to components held by the scene.
        this->button = &button;
        this->animated = &animated;
        animated.onClick().Add([this] { ++clicks; });
        step();
    }
    engine::Button* button = nullptr;
    AnimatedButton* animated = nullptr;
    int clicks = 0;
};

// One frame of about 0.033 s is too early for the action, and 0.1 s more, about 0.133 s in all, is
// enough. The Pressed state starts at once, so the player sees the press before the action runs.
TEST_F(AnimatedButtonTest, RunsTheActionAMomentAfterTheClick) {
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(animated->GetComponent<engine::Animator>()->currentState(), "Pressed");
    step();
    EXPECT_EQ(clicks, 0) << "not yet at 0.033 s";
    simulate(0.1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, RepeatedClicksWithinHalfASecondCountOnce) {
    struct Case {
        double gap;
        int expected;
    };
    // A gap of 0.3 s is inside the half second and the second click is dropped; at 0.6 s both
    // count. The closing 0.7 s lets a pending action run and the block expire, since the next case
    // uses the same button.
    for (const Case& c : {Case{0.3, 1}, Case{0.6, 2}}) {
        clicks = 0;
        button->Click();
        simulate(c.gap);
        button->Click();
        simulate(0.7);
        EXPECT_EQ(clicks, c.expected) << c.gap;
    }
}

// Both clicks fall in the same frame, so the second can count only if the refused one did not
// start the half-second block.
TEST_F(AnimatedButtonTest, AClickWhileNotInteractableDoesNotBlockLaterOnes) {
    animated->interactable = false;
    button->Click();
    animated->interactable = true;
    button->Click();
    simulate(0.2);
    EXPECT_EQ(clicks, 1);
}

// The second click comes about 0.15 s after the first, well inside the half second. It counts only
// because hiding the button ends the block; otherwise a button that closes its own screen could be
// dead when shown again.
TEST_F(AnimatedButtonTest, AButtonThatHidesItselfWorksWhenShownAgain) {
    animated->onClick().Add([this] { animated->gameObject().SetActive(false); });
    button->Click();
    simulate(0.15);
    EXPECT_EQ(clicks, 1);
    animated->gameObject().SetActive(true);
    button->Click();
    simulate(0.15);
    EXPECT_EQ(clicks, 2);
}

TEST_F(AnimatedButtonTest, OnlyThePrimaryButtonCounts) {
    animated->OnPointerClick(1);
    simulate(0.2);
    EXPECT_EQ(clicks, 0);
}

class PressEventTest : public HostFixture {};

TEST_F(PressEventTest, AReleaseCountsOnlyAfterAPress) {
    auto [o, press] = make<PressEvent>("Pad");
    int pressed = 0, released = 0;
    press.onPressEvent.Add([&] { ++pressed; });
    press.onExitEvent.Add([&] { ++released; });

    press.OnPointerUp();
    EXPECT_EQ(released, 0);
    press.OnPointerDown();
    press.OnPointerExit();
    press.OnPointerUp();
    press.OnPointerUp();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    // The list is exact: the release before any press and the repeated one at the end leave no log
    // line either. Down, exit and two ups give one press and one release in total.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"PointerDown", "PointerExit", "PointerUp"}));
}

class PopupsHandlerTest : public HostFixture {};

TEST_F(PopupsHandlerTest, SizesSettleTwoPointsShortOfForty) {
    struct Case {
        int start;
        int settled;
        engine::TextMesh* mesh = nullptr;
    };
    // Sizes more than two points from 40 move towards it and stop at the near edge of that band:
    // 30 climbs to 38 and 50 falls to 42. Those already inside, 39 and 40, are left alone.
    std::vector<Case> cases{{30, 38}, {50, 42}, {40, 40}, {39, 39}};
    for (Case& c : cases) {
        auto [o, mesh, handler] = make<engine::TextMesh, quillfern::core::PopupsHandler>("Popup");
        mesh.fontSize = c.start;
        handler._PopupText = &mesh;
        c.mesh = &mesh;
    }
    steps(20);
    for (const Case& c : cases) EXPECT_EQ(c.mesh->fontSize, c.settled) << c.start;
}

class PopupManagerTest : public HostFixture {
protected:
    // References are assigned before FlushAwake, so components find them set when they wake. The
    // two texts are children of the template, which lets a copy have texts of its own.
    PopupManagerTest() {
        auto& host = scene().CreateObject("Popups");
        popups = &host.AddComponent<PopupManager>();
        auto& bg = scene().CreateObject("PopupBackground", &host);
        image = &bg.AddComponent<engine::Image>();
        group = &bg.AddComponent<engine::CanvasGroup>();
        bg.AddComponent<FadeInOutEffect>();
        background = &bg;
        popups->background = &bg;

        auto& tpl = scene().CreateTemplate("AlertPopup");
        auto& alert = tpl.AddComponent<AlertPopup>();
        alert.txBody = &scene().CreateObject("txBody", &tpl).AddComponent<engine::Text>();
        alert.txButton = &scene().CreateObject("txButton", &tpl).AddComponent<engine::Text>();
        alertTemplate = &alert;
        popups->popupPrefabs = {&tpl};
        scene().FlushAwake();
        step();
    }
    // Null means either that no popup is open or that the open one is not an AlertPopup.
    AlertPopup* open() const { return dynamic_cast<AlertPopup*>(popups->PopupOpened()); }

    PopupManager* popups = nullptr;
    engine::GameObject* background = nullptr;
    engine::Image* image = nullptr;
    engine::CanvasGroup* group = nullptr;
    AlertPopup* alertTemplate = nullptr;
};

TEST_F(PopupManagerTest, TheBackgroundStartsHidden) {
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(popups->PopupOpened(), nullptr);
}

TEST_F(PopupManagerTest, AnAlertShowsItsTextsOverADarkenedBackground) {
    int pressed = 0, closed = 0;
    popups->OpenAlertPopup("No HP left", "Refill", [&] { ++pressed; }, [&] { ++closed; });
    AlertPopup* alert = open();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert, alertTemplate);
    EXPECT_EQ(alert->txBody->text(), "No HP left");
    EXPECT_EQ(alert->txButton->text(), "Refill");
    EXPECT_NE(alert->txBody, alertTemplate->txBody) << "the copy shows its own texts";
    // The darkness is the image's own alpha of 0.6; the fade works separately, on the canvas
    // group's alpha.
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 0.6f}));
    EXPECT_TRUE(background->activeSelf());

    popups->OpenAlertPopup("again", "x", nullptr, nullptr);
    EXPECT_EQ(open(), alert) << "one popup at a time";

    simulate(0.5);  // fully faded in
    // Pressing the button also closes the popup, so both callbacks run, and the manager forgets
    // the popup at once, before the background has gone. About 0.2 s later the background is still
    // at full alpha; by 0.8 s it is inactive.
    alert->OnButtonPressed();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popups->PopupOpened(), nullptr);
    simulate(0.2);
    EXPECT_EQ(group->alpha, 1.0f) << "the background fades out 0.3 s after closing";
    simulate(0.6);
    EXPECT_FALSE(background->activeSelf());
}

TEST_F(PopupManagerTest, APopupClosesOnce) {
    int closed = 0, pressed = 0;
    popups->OpenAlertPopup("body", "ok", [&] { ++pressed; }, [&] { ++closed; });
    AlertPopup* alert = open();
    // No frame runs between these calls, so the pointer stays valid although the popup is already
    // closing: the object is destroyed only at the end of a frame.
    alert->OnButtonPressed();
    alert->OnCloseButtonPressed();
    alert->OnButtonPressed();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(pressed, 1) << "a press during the close animation does nothing";
}

TEST_F(PopupManagerTest, CancelClosesOnlyCancelablePopups) {
    int closed = 0;
    popups->OpenAlertPopup("body", "ok", nullptr, [&] { ++closed; });
    // The flag is set on the open copy, so the template keeps its own value.
    open()->IsCancelable = false;
    popups->CancelPopup();
    EXPECT_EQ(closed, 0);
    EXPECT_NE(open(), nullptr);

    open()->IsCancelable = true;
    popups->CancelPopup();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(open(), nullptr);
}

TEST_F(PopupManagerTest, APopupWithoutAnAnimatorGoesAtOnceOneWithAnAnimatorAfterItsCloseState) {
    popups->OpenAlertPopup("body", "ok", nullptr, nullptr);
    engine::Handle<AlertPopup> first(open());
    first->OnCloseButtonPressed();
    step();
    EXPECT_FALSE(first) << "destroyed at the end of the frame";

    // The animator goes on the template, so only copies opened from now on have one. Its Close
    // clip lasts 0.5 s: the second popup still exists at 0.3 s and is gone at 0.6 s. Both popups
    // are opened with null callbacks, which closing has to accept.
    alertTemplate->gameObject().AddComponent<engine::Animator>().AddState("Close", engine::AnimationClip{0.5f, false, {}});
    simulate(0.5);
    popups->OpenAlertPopup("body", "ok", nullptr, nullptr);
    engine::Handle<AlertPopup> second(open());
    second->Close();
    EXPECT_EQ(second->GetComponent<engine::Animator>()->currentState(), "Close");
    simulate(0.3);
    EXPECT_TRUE(second);
    simulate(0.3);
    EXPECT_FALSE(second);
}

}  // namespace
