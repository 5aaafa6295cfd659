/*
 * Follows the tutorial finger from a rookie's first court to its removal. While the tutorial is in
 * its kick phase, the finger hangs under the hud's game info transform and slides up from the
 * ball. The first throw removes it, returns the phase to idle and stores 0 under "ISROOKIE"; a
 * returning player starts idle with no finger.
 */
#include "court/CourtFixture.h"

#include "engine/RectTransform.h"

#include <algorithm>

namespace {

class TutorialManagerTest : public CourtFixture {
protected:
    engine::Vec2 fingertip() const {
        auto* rect = tutorial->Finger()->GetComponent<engine::RectTransform>();
        const engine::Rect r = rect->ScreenRect();
        // The tip is the pivot point inside the screen rectangle: with a pivot of 0.5 and a width
        // of 100 it lies 50 pixels from the left edge.
        return {r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y};
    }
};

TEST_F(TutorialManagerTest, RookieSeesAFingerSlidingUpFromTheBall) {
    // The slide is measured in screen pixels, whatever the canvas scale.
    for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{540, 960}}) {
        SCOPED_TRACE(screen.x);
        // Set before build(), so the court is laid out for this size.
        engine().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Options o;
        o.rookie = true;
        build(o);
        ASSERT_NE(tutorial->Finger(), nullptr);
        EXPECT_EQ(tutorial->getPhase(), TutorialManager::PHASE_KICK);
        EXPECT_EQ(tutorial->Finger()->parent(), hud.gameInfoTransform);
        const engine::Vec2 ball = ballOnScreen();

        float lowest = 1e9f, highest = -1e9f;
        // Samples every frame and keeps the extremes, since the finger may be anywhere on its path
        // when the loop ends. The x check inside the loop catches sideways drift along the way.
        for (int frame = 0; frame < 75; ++frame) {
            step();
            const engine::Vec2 tip = fingertip();
            EXPECT_NEAR(tip.x, ball.x, 0.5f);
            lowest = std::min(lowest, tip.y);
            highest = std::max(highest, tip.y);
        }
        EXPECT_NEAR(lowest, ball.y, 0.5f);
        // The same 400 pixels are expected at both sizes, although they cover twice the share of
        // the smaller screen.
        EXPECT_NEAR(highest, ball.y + 400.0f, 0.5f);
        scene().Clear();
        engine().prefs().DeleteAll();
    }
}

TEST_F(TutorialManagerTest, FirstThrowEndsTheTutorial) {
    Options o;
    o.rookie = true;
    build(o);
    waitUntilReady();
    game->OnShoot({0, 300, 0});
    step();
    EXPECT_EQ(tutorial->Finger(), nullptr);
    EXPECT_EQ(hud.gameInfoTransform->childCount(), 0u);
    EXPECT_EQ(tutorial->getPhase(), TutorialManager::PHASE_IDLE);
    // The fallback of -1 shows that 0 was really stored.
    EXPECT_EQ(engine().prefs().GetInt("ISROOKIE", -1), 0);
}

TEST_F(TutorialManagerTest, ReturningPlayerNeverSeesTheFinger) {
    build();
    // Gives a finger that came late time to appear.
    simulate(2.0);
    EXPECT_EQ(hud.gameInfoTransform->childCount(), 0u);
    EXPECT_EQ(tutorial->getPhase(), TutorialManager::PHASE_IDLE);
}

}  // namespace
