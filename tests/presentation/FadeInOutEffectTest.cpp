/*
 * Checks a stepped fade that runs as a routine on a panel, along with the jumps that cut it short.
 * Besides alpha, a fade controls whether the panel takes input, blocks raycasts and stays active,
 * and these flags change at different moments from the alpha. The tests therefore count frames
 * exactly, one fade step to a frame.
 */
#include "support/EngineFixture.h"

#include "engine/CanvasGroup.h"
#include "presentation/FadeInOutEffect.h"

namespace {

// Frames of 0.05 s, the length of one fade step: each frame resumes the
// routine once.
constexpr float kStepFrame = FadeInOutEffect::kStepSeconds;

class FadeInOutEffectTest : public EngineFixture {
protected:
    FadeInOutEffectTest() {
        auto [obj, g, f] = make<engine::CanvasGroup, FadeInOutEffect>("Panel");
        object = &obj;
        group = &g;
        fade = &f;
        step(kStepFrame);
    }

    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    FadeInOutEffect* fade = nullptr;
};

TEST_F(FadeInOutEffectTest, FadeInStepsUpAndTakesInputOnlyAtFullAlpha) {
    fade->Hide();
    group->alpha = 0.5f;
    fade->FadeIn();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(group->blocksRaycasts);
    // FadeIn takes its first step of 0.2 inside the call, so 0.7 is seen before a frame has run,
    // and 0.9 + 0.2 is cut to 1. Input opens one frame after the alpha is full, which is why it is
    // still refused at 1.0.
    const float expected[] = {0.7f, 0.9f, 1.0f};
    for (float alpha : expected) {
        EXPECT_NEAR(group->alpha, alpha, 1e-5);
        EXPECT_FALSE(group->interactable);
        step(kStepFrame);
    }
    EXPECT_TRUE(group->interactable);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-5);
}

TEST_F(FadeInOutEffectTest, FadeOutStepsDownAndThenDeactivates) {
    fade->Show();
    fade->FadeOut();
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    // The call already went from 1 to 0.8, so four frames reach 0; deactivation takes a frame of
    // its own.
    for (int i = 0; i < 4; ++i) step(kStepFrame);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_NEAR(group->alpha, 0.0f, 1e-5);
    step(kStepFrame);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(FadeInOutEffectTest, FadeInCancelsARunningFadeOutAndStartsFromItsAlpha) {
    fade->Show();
    fade->FadeOut();
    step(kStepFrame);
    ASSERT_NEAR(group->alpha, 0.6f, 1e-5);
    fade->FadeIn();
    // One upward step from 0.6, taken at once; a fade restarted from 0 would show 0.2 here.
    EXPECT_NEAR(group->alpha, 0.8f, 1e-5);
    simulate(1.0, kStepFrame);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_NEAR(group->alpha, 1.0f, 1e-5);
    EXPECT_TRUE(group->interactable);
}

TEST_F(FadeInOutEffectTest, ShowAndHideJumpAndCancelAFade) {
    fade->Hide();
    fade->FadeIn();
    fade->Show();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    simulate(0.5, kStepFrame);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    fade->FadeOut();
    fade->Hide();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(FadeInOutEffectTest, FadeOutOfAHiddenPanelStaysHidden) {
    fade->Hide();
    fade->FadeOut();
    simulate(0.5, kStepFrame);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(FadeInOutEffectTest, PanelWithoutAGroupLogsInsteadOfFading) {
    auto [obj, bare] = make<FadeInOutEffect>("Bare");
    bare.FadeIn();
    bare.Show();
    step();
    EXPECT_FALSE(logLines().empty());
    // Finding the prefix at position 0 means that the last line starts with it.
    EXPECT_EQ(logLines().back().rfind("error: ", 0), 0u);
}

}  // namespace
