// What the waiting ball and the camera show around play, in a whole headless
// court: the ball pulses once as it becomes ready, wobbles when a drag begun
// on it runs out of time, the camera punches on a goal; all of it drawn only,
// while the collider, the body, the poses and the traced events stay as the
// game made them.
#include "scenes/CourtRun.h"

#include "court/BallCue.h"
#include "court/CameraPunch.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/TouchManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

int Count(const std::string& trace, const std::string& ev) {
    const std::string needle = "\"ev\":\"" + ev + "\"";
    int n = 0;
    for (auto at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++n;
    return n;
}

TEST(BallCueTest, TheBallPulsesOnceWhenItBecomesReadyAndOnlyInTheDrawing) {
    CourtRun run(3);
    engine::Engine& e = run.engine();
    float widest = 1.0f;
    int pulsingFrames = 0;
    engine::GameObject* ball = nullptr;
    for (int i = 0; i < 150; ++i) {
        run.player().Frame();
        ball = GameSystem::Instance()->GetBall();
        if (!ball) continue;
        const auto* r = ball->GetComponent<engine::MeshRenderer>();
        if (r->drawScale.x > 1.0f) {
            ++pulsingFrames;
            EXPECT_TRUE(TouchManager::Instance()->isEnabled()) << "a pulse before the ball is ready";
            // The game's own view of the ball is untouched.
            EXPECT_EQ(ball->transform().localScale(), engine::Vec3(1, 1, 1));
            EXPECT_FLOAT_EQ(ball->GetComponent<engine::Collider>()->shape.radius, 0.12f);
        }
        widest = std::max(widest, r->drawScale.x);
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(widest, 1.0f + 0.8f * BallCue::kPulseGrowth);
    // Once: about its 0.3 s, then the ball is drawn at its own size.
    EXPECT_GE(pulsingFrames, 6);
    EXPECT_LE(pulsingFrames, 10);
    EXPECT_EQ(ball->GetComponent<engine::MeshRenderer>()->drawScale, engine::Vec3(1, 1, 1));
    (void)e;
}

// Only a drag that starts on the ball and outlasts the time limit wobbles it.
TEST(BallCueTest, ADragThatStartsOnTheBallAndRunsOutOfTimeWobblesIt) {
    struct Case { const char* name; float offsetX; double holdSeconds; int rejected; };
    const Case cases[] = {
        {"SlowOnTheBall", 0.0f, 1.3, 1},
        {"QuickOnTheBall", 0.0f, 0.4, 0},
        {"SlowBesideTheBall", 250.0f, 1.3, 0},
    };
    for (const auto& c : cases) {
        CourtRun run(4);
        std::string trace;
        run.engine().trace().CaptureToString(&trace);
        ASSERT_TRUE(run.player().WaitForBall()) << c.name;
        for (int i = 0; i < 15; ++i) run.player().Frame();  // past the ready pulse
        engine::GameObject* ball = GameSystem::Instance()->GetBall();
        const auto* camera = engine::Camera::main(run.engine().scene());
        const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
        const engine::Vec2 from{p.x + c.offsetX, p.y};
        auto& input = run.engine().input();
        input.QueueMouseDown(from);
        run.player().Frame();
        // Held nearly still, creeping up: never long enough to be a throw in time.
        const int frames = static_cast<int>(c.holdSeconds * 30.0);
        bool squashed = false;
        for (int i = 1; i <= frames; ++i) {
            input.QueueMouseMove(from + engine::Vec2{0, static_cast<float>(i)});
            run.player().Frame();
            const engine::Vec3 s = ball->GetComponent<engine::MeshRenderer>()->drawScale;
            if (s.x != s.y) squashed = true;
        }
        input.QueueMouseUp();
        for (int i = 0; i < 20; ++i) {
            run.player().Frame();
            const engine::Vec3 s = ball->GetComponent<engine::MeshRenderer>()->drawScale;
            if (s.x != s.y) squashed = true;
        }
        EXPECT_EQ(TouchManager::Instance()->rejectedSwipes(), c.rejected) << c.name;
        EXPECT_EQ(Count(trace, "swipe_rejected"), c.rejected) << c.name;
        EXPECT_EQ(squashed, c.rejected > 0) << c.name;
        EXPECT_EQ(GameSystem::Instance()->GetBall(), ball) << c.name << ": the ball no longer waits";
        EXPECT_TRUE(ball->GetComponent<engine::RigidBody>()->isKinematic()) << c.name;
        EXPECT_EQ(ball->GetComponent<engine::MeshRenderer>()->drawScale, engine::Vec3(1, 1, 1)) << c.name;
    }
}

TEST(BallCueTest, TheCueShapesStartAndEndAtTheBallsOwnSize) {
    for (float t : {0.0f, BallCue::kPulseSeconds, 5.0f})
        EXPECT_EQ(BallCue::PulseScale(t), engine::Vec3(1, 1, 1)) << t;
    for (float t : {0.0f, BallCue::kWobbleSeconds, 5.0f})
        EXPECT_EQ(BallCue::WobbleScale(t), engine::Vec3(1, 1, 1)) << t;
    EXPECT_NEAR(BallCue::PulseScale(0.5f * BallCue::kPulseSeconds).x, 1.0f + BallCue::kPulseGrowth, 1e-5f);
}

TEST(BallCueTest, AGoalPunchesTheShownPictureWhileTheViewStays) {
    CourtRun run(6);
    ASSERT_TRUE(run.player().WaitForBall());
    auto* camera = engine::Camera::main(run.engine().scene());
    ASSERT_NE(camera, nullptr);
    const auto* punch = camera->GetComponent<CameraPunch>();
    ASSERT_NE(punch, nullptr);
    const engine::Vec3 pose = camera->transform().position();
    const engine::Mat4 view = camera->ViewMatrix();
    const engine::Vec2 pixel{100, 700};
    const engine::Ray ray = camera->ScreenPointToRay(pixel);
    ScoreManager::Instance()->AddScore(2);
    float deepest = 1.0f;
    int punched = 0;
    for (int i = 0; i < 20; ++i) {
        run.player().Frame();
        deepest = std::max(deepest, camera->drawZoom);
        if (camera->drawZoom > 1.0f) {
            ++punched;
            EXPECT_GT(camera->drawShift.y, 0.0f) << "the dipped eye sees the court higher";
            EXPECT_EQ(camera->drawShift.x, 0.0f);
        }
        EXPECT_EQ(camera->transform().position(), pose);
        EXPECT_EQ(camera->ViewMatrix(), view) << "the 3D view moved with the punch";
        EXPECT_EQ(camera->ScreenPointToRay(pixel).origin, ray.origin);
        EXPECT_EQ(camera->ScreenPointToRay(pixel).direction, ray.direction);
    }
    EXPECT_GT(deepest - 1.0f, 0.7f * (punch->ZoomAt(1.0f) - 1.0f));
    EXPECT_GE(punched, 3);
    EXPECT_LE(punched, static_cast<int>(punch->duration * 30.0f) + 1);
    EXPECT_EQ(camera->drawZoom, 1.0f);
    EXPECT_EQ(camera->drawShift, engine::Vec2(0, 0));
}

// The zoom and shift stand for the eye pushed and dipped: what lies `focus`
// metres ahead is shown where the moved eye would have drawn it.
TEST(BallCueTest, ThePunchsZoomShowsTheFocusAsTheMovedEyeWouldSeeIt) {
    CourtRun run(6);
    ASSERT_TRUE(run.player().WaitForBall());
    auto* camera = engine::Camera::main(run.engine().scene());
    ASSERT_NE(camera, nullptr);
    const auto* punch = camera->GetComponent<CameraPunch>();
    ASSERT_NE(punch, nullptr);
    engine::Transform& t = camera->transform();
    const engine::Vec3 pose = t.position();
    const float w = static_cast<float>(run.engine().screenWidth());
    const float h = static_cast<float>(run.engine().screenHeight());
    const engine::Vec2 centre{0.5f * w, 0.5f * h};
    for (const float k : {0.25f, 0.6f, 1.0f}) {
        const float zoom = punch->ZoomAt(k);
        const engine::Vec2 shift = punch->ShiftAt(k, camera->fieldOfView) * h;
        for (const engine::Vec2 lateral : {engine::Vec2{0, 0}, engine::Vec2{1.2f, -0.8f}, engine::Vec2{-1.5f, 1.0f}}) {
            const engine::Vec3 point = pose + t.rotation() * engine::Vec3{lateral.x, lateral.y, punch->focus};
            const engine::Vec2 drawn(camera->WorldToScreenPoint(point));
            const engine::Vec2 shown = centre + (drawn - centre) * zoom + shift;
            t.SetPosition(pose + t.rotation() * engine::Vec3{0, -punch->dip * k, punch->push * k});
            const engine::Vec2 moved(camera->WorldToScreenPoint(point));
            t.SetPosition(pose);
            EXPECT_NEAR(shown.x, moved.x, 0.05f) << k;
            EXPECT_NEAR(shown.y, moved.y, 0.05f) << k;
        }
    }
    EXPECT_EQ(punch->ZoomAt(0.0f), 1.0f);
    EXPECT_EQ(punch->ShiftAt(0.0f, camera->fieldOfView), engine::Vec2(0, 0));
    // About the size of the dolly's push over the distance it looks at.
    EXPECT_NEAR(punch->ZoomAt(1.0f) - 1.0f, punch->push / punch->focus, 0.01f);
}

}  // namespace
