// The drawn-only cues as the window shows them: the waiting ball drawn
// larger at the top of its ready pulse, a special ball's flames and points
// tag standing clear of the pole, and the camera's punch moving the picture
// on a goal while the camera's pose stays.
#include "window/CourtWindowFixture.h"

#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/TouchManager.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/TextMesh.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Flames and the tag: bright yellow to orange.
bool Flame(Rgb c) { return c.r > 200 && c.g > 110 && c.b < 140; }

Rect Around(Vec2 centre, float half) { return {centre.x - half, centre.y - half, 2 * half, 2 * half}; }

class BallCuePicture : public CourtWindowFixture {
protected:
    void SetUp() override {
        CourtWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine().scene().Find("TutorialLayer")->SetActive(false);  // its hand slides over the ball
    }
    engine::GameObject* ball() { return GameSystem::Instance()->GetBall(); }
    Vec2 OnScreen(Vec3 world) { return Vec2(engine::Camera::main(engine().scene())->WorldToScreenPoint(world)); }
};

TEST_F(BallCuePicture, TheReadyBallIsDrawnLargerAtTheTopOfItsPulse) {
    // Frames until the pulse is at its widest.
    float widest = 1.0f;
    for (int i = 0; i < 120; ++i) {
        Run(engine().FixedFrameTime());
        if (!ball()) continue;
        const float s = ball()->GetComponent<engine::MeshRenderer>()->drawScale.x;
        if (s < widest) break;  // past the top
        widest = s;
    }
    ASSERT_GT(widest, 1.1f) << "no pulse as the ball became ready";
    const Vec2 centre = OnScreen(ball()->transform().position());
    const Rect box = Around(centre, 0.1f * static_cast<float>(engine().screenHeight()));
    // The ball's own pixels: what changes when its mesh is not drawn.
    auto* mesh = ball()->GetComponent<engine::MeshRenderer>();
    const auto drawn = [&](const std::string& name) {
        const Picture with = Redraw(name);
        mesh->SetEnabled(false);
        const Picture without = Redraw(name + "-hidden");
        mesh->SetEnabled(true);
        return with.CountDifferent(without, box, 40);
    };
    const int pulsing = drawn("pulse");
    Run(0.5);
    ASSERT_EQ(mesh->drawScale, Vec3(1, 1, 1));
    const int resting = drawn("rest");
    ASSERT_GT(resting, 200);
    // Area grows with the square of the scale.
    EXPECT_GT(static_cast<float>(pulsing), 1.15f * static_cast<float>(resting));
}

TEST_F(BallCuePicture, ASpecialBallsFireAndTagStandClearOfThePole) {
    Run(1.5);
    ASSERT_NE(ball(), nullptr);
    auto* handler = ball()->GetComponent<FlickItemHandler>();
    handler->SetSpecialBall();
    Run(0.6);  // the flames fill out
    const Vec3 at = ball()->transform().position();
    const float unit = static_cast<float>(engine().screenHeight()) / 960.0f;
    // Above the ball, where the dark pole stands behind it.
    const Vec2 top = OnScreen(at + Vec3{0, 0.25f, 0});
    const Rect above = Around(top, 30 * unit);
    engine::GameObject* tag = engine().scene().Find("SpecialBallTag");
    ASSERT_NE(tag, nullptr);
    const Rect tagBox = Around(OnScreen(tag->transform().position()), 25 * unit);
    const Picture with = Redraw("special");
    handler->particleFire->SetActive(false);
    const Picture without = Redraw("plain");
    EXPECT_GT(with.Count(above, Flame), 4 * without.Count(above, Flame) + static_cast<int>(above.width * above.height * 0.15f))
        << "the flames do not show over the pole";
    EXPECT_GT(with.CountDifferent(without, tagBox, 90), static_cast<int>(tagBox.width * tagBox.height * 0.08f))
        << "the points tag is not drawn";
    EXPECT_EQ(tag->GetComponent<engine::TextMesh>()->text(), "5 PTS");
}

TEST_F(BallCuePicture, AGoalPunchesThePictureNotThePose) {
    Run(1.5);
    auto* camera = engine::Camera::main(engine().scene());
    const Vec3 pose = camera->transform().position();
    const Picture before = Redraw("before");
    ScoreManager::Instance()->AddScore(2);
    Run(2 * engine().FixedFrameTime());
    ASSERT_GT(camera->drawOffset.z, 0.1f);
    EXPECT_EQ(camera->transform().position(), pose);
    const Picture punched = Redraw("punched");
    const Rect court{0, 0, static_cast<float>(before.width()), static_cast<float>(before.height()) * 0.6f};
    EXPECT_GT(before.CountDifferent(punched, court, 60), static_cast<int>(court.width * court.height * 0.05f))
        << "the punch does not move the picture";
    Run(0.5);
    EXPECT_EQ(camera->drawOffset, Vec3(0, 0, 0));
}

}  // namespace
