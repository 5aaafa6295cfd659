// The court scene as built: the parts the flight handler tells apart carry
// the tags and names it matches, the score trigger can only be reached
// through the ring, and the scene-set fields of the court are wired.
#include "CourtRun.h"

#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ShootResultManager.h"
#include "court/TutorialManager.h"
#include "engine/Collider.h"
#include "engine/Scene.h"
#include "scenes/CourtBall.h"
#include "scenes/CourtGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Kind = FlickItemHandler::ContactKind;
using scenes::CourtGeometry;

class CourtSceneTest : public ::testing::Test {
protected:
    CourtRun run{1};
    engine::Scene& scene() { return run.engine().scene(); }
};

TEST_F(CourtSceneTest, EveryPartCountsAsTheKindTheFlightHandlerExpects) {
    struct Case { const char* object; Kind kind; };
    const Case cases[] = {{"MAIN_GROUND_01", Kind::Floor}, {"Stairs_01", Kind::Floor},
                          {"BasketRing", Kind::Ring},      {"BasketHook", Kind::Ring},
                          {"Backboard", Kind::Board},      {"MAIN_BASKET_HOOP_FRAM", Kind::Board}};
    for (const auto& c : cases) {
        engine::GameObject* o = scene().Find(c.object);
        ASSERT_NE(o, nullptr) << c.object;
        auto* collider = o->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << c.object;
        EXPECT_FALSE(collider->isTrigger) << c.object;
        EXPECT_EQ(FlickItemHandler::Classify(*o, true), c.kind) << c.object;
    }
    engine::GameObject* trigger = scene().FindWithTag("ScoreObject");
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->GetComponent<engine::Collider>()->isTrigger);
    EXPECT_TRUE(FlickItemHandler::IsScoreTrigger(*trigger));
}

// The trigger sits on the hoop's axis just below the ring: every ball through
// the ring passes it, and none that stays outside the rim can reach it (the
// calibration's false-goal count measures the same with real throws).
TEST_F(CourtSceneTest, OnlyABallThroughTheRingCanReachTheScoreTrigger) {
    const engine::Vec3 hoop = GameSystem::Instance()->GetHoopPosition();
    engine::GameObject* ring = scene().Find("BasketRing");
    engine::GameObject* trigger = scene().FindWithTag("ScoreObject");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(trigger, nullptr);
    const engine::Vec3 r = ring->transform().position();
    const engine::Vec3 t = trigger->transform().position();
    const float rise = r.y - hoop.y;
    EXPECT_GE(rise, 3.2f);
    EXPECT_LE(rise, 3.5f);
    EXPECT_FLOAT_EQ(r.x, hoop.x);
    EXPECT_FLOAT_EQ(r.z, hoop.z);
    EXPECT_FLOAT_EQ(t.x, hoop.x);
    EXPECT_FLOAT_EQ(t.z, hoop.z);
    EXPECT_LT(t.y, r.y - CourtGeometry::kRingTube);
    const auto& half = trigger->GetComponent<engine::Collider>()->shape.halfExtents;
    const float ball = scenes::CourtBall::kRadius;
    // A ball outside the rim keeps its centre at least this far from the axis...
    const float outside = CourtGeometry::kRingRadius + CourtGeometry::kRingTube + ball;
    // ...and one through the ring at most this far.
    const float inside = CourtGeometry::kRingRadius - CourtGeometry::kRingTube - ball;
    EXPECT_LT(std::hypot(half.x, half.z) + ball, outside) << "a ball beside the rim would touch the trigger";
    EXPECT_GT(std::min(half.x, half.z) + ball, inside) << "a ball through the ring could miss the trigger";
    // A ball touching it has its centre below the ring's height.
    EXPECT_LE(t.y + half.y + ball, r.y) << "a ball on the rim could touch the trigger";
}

TEST_F(CourtSceneTest, TheCourtComponentsAreWired) {
    auto* game = GameSystem::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->ballPrefab, nullptr);
    EXPECT_NE(game->hoop, nullptr);
    EXPECT_NE(game->gameInfoPanel, nullptr);
    EXPECT_NE(game->curPosTransform, nullptr);
    EXPECT_NE(game->txBallType, nullptr);
    auto* prefab = game->ballPrefab;
    EXPECT_TRUE(prefab->CompareTag("Ball"));
    auto* handler = prefab->GetComponent<FlickItemHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler->particleGoal, nullptr);
    ASSERT_NE(handler->particleFire, nullptr);
    EXPECT_EQ(handler->particleFire->parent(), prefab);
    EXPECT_FALSE(handler->particleFire->activeSelf());
    auto* results = ShootResultManager::Instance();
    ASSERT_NE(results, nullptr);
    EXPECT_NE(results->txAdderPrefab, nullptr);
    EXPECT_NE(results->entryPanelTransform, nullptr);
    auto* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial->fingerPrefab, nullptr);
    EXPECT_NE(tutorial->gameInfoTransform, nullptr);
}

// A ball placed from the template gets a fire effect of its own, which a
// special ball switches on without touching the template's.
TEST_F(CourtSceneTest, ASpecialBallLightsItsOwnFire) {
    ASSERT_TRUE(run.player().WaitForBall());
    auto* ball = GameSystem::Instance()->GetBall();
    auto* handler = ball->GetComponent<FlickItemHandler>();
    ASSERT_NE(handler->particleFire, nullptr);
    EXPECT_EQ(handler->particleFire->parent(), ball);
    handler->SetSpecialBall();
    EXPECT_TRUE(handler->particleFire->activeSelf());
    EXPECT_FALSE(GameSystem::Instance()->ballPrefab->GetComponent<FlickItemHandler>()->particleFire->activeSelf());
}

}  // namespace
