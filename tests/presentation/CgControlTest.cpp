/*
 * Drives a CgControl and the CanvasGroup beside it with frames of chosen length and checks the
 * alpha and status each fade leaves. The constructor runs one frame first, so fades begin on a
 * control that has already started.
 */
#include "support/EngineFixture.h"

#include "engine/CanvasGroup.h"
#include "presentation/CgControl.h"

namespace {

class CgControlTest : public EngineFixture {
protected:
    CgControlTest() {
        auto [obj, g, c] = make<engine::CanvasGroup, CgControl>("Group");
        group = &g;
        control = &c;
        step(0.1f);
    }

    engine::CanvasGroup* group = nullptr;
    CgControl* control = nullptr;
};

TEST_F(CgControlTest, FadeOutAtDoubleSpeedReachesZeroInHalfASecondAndClamps) {
    // Alpha moves by speed times frame time: four frames take 4 * 0.1 * 2 = 0.8 off 1, and the
    // last would take 0.3 from the remaining 0.2.
    control->setSpeed(2.0f);
    control->fadeOut();
    for (int i = 0; i < 4; ++i) step(0.1f);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4);
    EXPECT_EQ(control->status(), CgControl::STATUS_FADEOUT);
    step(0.15f);  // overshoots: the group stops at 0
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(control->status(), CgControl::STATUS_DEFAULT);
}

TEST_F(CgControlTest, FadeInContinuesFromTheCurrentAlphaAndClampsAtOne) {
    control->hide();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    control->fadeIn();
    step(0.25f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    control->fadeOut();
    step(0.1f);
    EXPECT_NEAR(group->alpha, 0.15f, 1e-4);
    control->fadeIn();
    // Would add 1.0 to 0.15, so the clamp at 1 has to act.
    steps(4, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(control->status(), CgControl::STATUS_DEFAULT);
}

TEST_F(CgControlTest, IdleLeavesTheGroupAlone) {
    control->show();
    group->alpha = 0.4f;  // an animation of the scene moves it
    steps(5);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
}

}  // namespace
