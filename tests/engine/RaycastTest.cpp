/*
 * Casts rays through a scene of one-unit boxes and checks which object is hit, at what distance
 * and under which filters. Each test fills the fixture's scene through box(), which awakes the new
 * collider at once, and then queries the physics world through cast(), whose defaults are an
 * unlimited ray, the full layer mask and no triggers. A cast may follow box() directly without a
 * frame being stepped. Moving a collider afterwards is different: the test for that steps one
 * fixed tick before it casts again.
 */
#include "support/EngineFixture.h"

#include "engine/Collider.h"
#include "engine/PhysicsWorld.h"
#include "engine/RigidBody.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::Ray;
using engine::Vec3;

namespace {

class RaycastTest : public EngineFixture {
protected:
    // Box takes half extents, so each side is 1 long and the near face lies 0.5 before pos.
    GameObject& box(const std::string& name, Vec3 pos, int layer = 0, bool trigger = false) {
        GameObject& o = scene().CreateObject(name);
        o.transform().SetPosition(pos);
        o.SetLayer(layer);
        o.AddComponent<Collider>(ColliderShape::Box({0.5f, 0.5f, 0.5f})).isTrigger = trigger;
        scene().FlushAwake();
        return o;
    }
    std::optional<engine::RaycastHit> cast(Vec3 origin, Vec3 dir, float maxDistance = std::numeric_limits<float>::infinity(),
                                           std::uint32_t mask = engine::kAllLayers, bool triggers = false) {
        return engine().physics().Raycast(Ray{origin, dir}, maxDistance, mask, triggers);
    }
};

TEST_F(RaycastTest, ReturnsTheClosestHitWithPointNormalAndDistance) {
    box("Far", {0, 0, 10});
    GameObject& near = box("Near", {0, 0, 5});
    auto hit = cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &near);
    EXPECT_EQ(hit->collider, near.GetComponent<Collider>());
    // The box is centred at z = 5 with half extent 0.5, so its near face is at 5 - 0.5 = 4.5. The
    // normal points back at the ray's origin, hence z = -1.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, MaskTriggersAndDistanceDecideWhatIsHit) {
    const int ballLayer = engine().physics().DefineLayer("SelectedBall", 9);
    box("Zone", {0, 0, 2}, 0, true);
    box("Wall", {0, 0, 4}, 0);
    box("Ball", {0, 0, 8}, ballLayer);
    struct Case {
        const char* what;
        float maxDistance;
        std::uint32_t mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Along the ray the near faces lie at 1.5 (Zone), 3.5 (Wall) and 7.5 (Ball). A limit of 3.0
    // therefore ends short of Wall, and Zone does not count there because triggers are off.
    const Case cases[] = {
        {"triggers skipped by default", inf, engine::kAllLayers, false, "Wall"},
        {"triggers on request", inf, engine::kAllLayers, true, "Zone"},
        {"mask passes only the ball layer", inf, engine().physics().LayerMask({"SelectedBall"}), false, "Ball"},
        {"too short", 3.0f, engine::kAllLayers, false, nullptr},
        {"empty mask", inf, 0u, false, nullptr},
        {"zero length", 0.0f, engine::kAllLayers, false, nullptr},
    };
    for (const Case& c : cases) {
        auto hit = cast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
        } else {
            ASSERT_TRUE(hit) << c.what;
            EXPECT_EQ(hit->gameObject->name(), c.expected) << c.what;
        }
    }
}

TEST_F(RaycastTest, UnlimitedRayIsAccurateFarAway) {
    box("Distant", {3, 2, 900});
    auto hit = cast({3, 2, 0}, {0, 0, 5});  // direction need not be normalised
    ASSERT_TRUE(hit);
    // The distance is in world units, not in multiples of the direction's length: 900 - 0.5 =
    // 899.5, although the direction is 5 long.
    EXPECT_NEAR(hit->distance, 899.5f, 0.01f);
}

TEST_F(RaycastTest, ZeroDirectionHitsNothing) {
    box("Here", {0, 0, 0});
    EXPECT_FALSE(cast({0, 0, -3}, {0, 0, 0}));
}

TEST_F(RaycastTest, MovedStaticColliderIsHitWhereItIsAfterAPhysicsTick) {
    GameObject& target = box("Target", {0, 0, 5});
    target.transform().SetPosition({10, 0, 5});
    step(engine::Time::kFixedStep);
    // The old place must be empty as well: the box now spans x from 9.5 to 10.5, so a ray along x
    // = 0 misses it.
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
    auto hit = cast({10, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &target);
}

}  // namespace
