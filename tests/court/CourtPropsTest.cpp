/*
 * Checks the court's moving props by stepping real frames and reading their transforms back. A
 * prop that swings must sweep back and forth without passing the 0/360 seam, a tumbling one must
 * turn about three axes, and a basket must keep to a circle on the side where the pointer is. The
 * last test swaps in a renderer that draws nothing and expects the same props to stay exactly
 * where they were put.
 */
#include "court/BallRotation.h"
#include "court/BasketHandler.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/null/NullRenderBackend.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;

class CourtPropsTest : public EngineFixture {
protected:
    // A main camera 10 in front of a target at (0, 2, 0), and a basket at
    // (4, 4, 3) circling the target at `radius`.
    struct Dial {
        // References into the scene, so a Dial stays usable after dial() returns, for as long as
        // the scene keeps the objects.
        engine::Camera& camera;
        engine::GameObject& target;
        engine::GameObject& basket;
    };
    Dial dial(float radius) {
        auto [cameraObject, camera] = make<engine::Camera>("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& target = scene().CreateObject("Target");
        target.transform().SetPosition({0, 2, 0});
        auto [object, basket] = make<BasketHandler>("Basket");
        basket.target = &target;
        basket.fRadius = radius;
        // Starts off the circle, so a basket found on it must have been moved there; only the
        // depth of 3 is expected to survive.
        object.transform().SetPosition({4, 4, 3});
        return {camera, target, object};
    }
};

TEST_F(CourtPropsTest, SwingTurnsAlmostAWholeTurnAndBack) {
    for (int speed : {30, 100, 250}) {
        SCOPED_TRACE(speed);
        auto [object, rotation] = make<BallRotation>("Prop");
        rotation._IsEnvironMentRotation = true;
        rotation._RotationSpeed = speed;
        // One frame's turn plus a little slack for rounding in the angles read back.
        const float maxStep = speed * kFrame + 1e-3f;
        std::vector<float> z;
        // Enough frames for 3.5 turns, or 1260 degrees. The sweep looked for is about 358 up, 358
        // down and 358 up, or 1074, which leaves room at the turning points. At speed 100 that is
        // 12.6 simulated seconds.
        const int frames = static_cast<int>(3.5f * 360.0f / speed / kFrame);
        float previous = 0.0f;
        for (int i = 0; i < frames; ++i) {
            step();
            const float now = object.transform().eulerAngles().z;
            // Never jumps across 0/360: that would be a whole extra turn.
            ASSERT_LE(std::fabs(now - previous), maxStep) << "frame " << i;
            previous = now;
            z.push_back(now);
        }
        // Up to 359, down to 1, and up again.
        auto top = std::find_if(z.begin(), z.end(), [](float a) { return a >= 358.99f; });
        ASSERT_NE(top, z.end());
        // Each search starts where the last one ended, so the top, the bottom and the second top
        // must come in that order.
        auto bottom = std::find_if(top, z.end(), [](float a) { return a <= 1.01f; });
        ASSERT_NE(bottom, z.end());
        EXPECT_NE(std::find_if(bottom, z.end(), [](float a) { return a >= 358.99f; }), z.end());
        scene().Destroy(&object);
        // Lets the destruction take effect before the next speed makes its own prop.
        step();
    }
}

TEST_F(CourtPropsTest, TumbleTurnsAboutAllThreeAxes) {
    auto [object, rotation] = make<BallRotation>("Prop");
    // Only one frame is measured, starting from no rotation, so each angle is simply its rate
    // times the frame time: 100, 100 and 200 degrees a second.
    step();
    const Vec3 e = object.transform().eulerAngles();
    EXPECT_NEAR(e.x, 100 * kFrame, 1e-2f);
    EXPECT_NEAR(e.y, 100 * kFrame, 1e-2f);
    EXPECT_NEAR(e.z, 200 * kFrame, 1e-2f);
}

TEST_F(CourtPropsTest, BasketStaysOnACircleOnThePointersSide) {
    const Dial props = dial(1.5f);
    engine::GameObject& object = props.basket;
    // The pointer offsets are taken from the target's projected point, so the cases do not depend
    // on the window size.
    const Vec3 s = props.camera.WorldToScreenPoint(props.target.transform().position());
    const Vec2 centre{s.x, s.y};
    // Each leg of the diagonal case: 1.5 / 1.414 is about 1.06, which puts the basket at (-1.06,
    // 0.77, 3).
    const float d = 1.5f / std::sqrt(2.0f);
    struct Case { Vec2 pointer; Vec3 expected; };
    // Only the direction of the pointer counts: 200 pixels and 50 pixels both give a distance of
    // 1.5. The circle's centre lies at height 1.83, which is 0.17 below the target.
    const Case cases[] = {
        {centre + Vec2{200, 0}, {1.5f, 1.83f, 3}},
        {centre + Vec2{0, 50}, {0, 1.83f + 1.5f, 3}},
        {centre + Vec2{-100, -100}, {-d, 1.83f - d, 3}},
    };
    for (const Case& c : cases) {
        engine().input().QueueMouseMove(c.pointer);
        step();
        const Vec3 p = object.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

// The props move for the picture alone: where frames show nothing, each
// stays as it was placed (and its frame costs nothing).
TEST_F(CourtPropsTest, PropsStandStillWhereNothingIsDrawn) {
    engine().SetRenderer(std::make_unique<engine::NullRenderBackend>());
    // The Dial is a temporary, but its basket member is a reference to a scene object, so this
    // reference stays valid.
    engine::GameObject& basketObject = dial(1.0f).basket;
    auto [tumbleObject, tumble] = make<BallRotation>("Globe");
    auto [swingObject, swing] = make<BallRotation>("Sign");
    // One prop tumbles and the other swings, so both rotation modes are covered.
    swing._IsEnvironMentRotation = true;
    swing._RotationSpeed = 40;
    swingObject.transform().SetLocalEulerAngles({0, 0, 30});
    struct Placed { engine::GameObject* object; Vec3 position; engine::Quat rotation; };
    std::vector<Placed> placed;
    for (engine::GameObject* o : {&basketObject, &tumbleObject, &swingObject})
        placed.push_back({o, o->transform().position(), o->transform().rotation()});
    // Gives the basket a pointer to follow; without this move its standing still would prove
    // little.
    engine().input().QueueMouseMove({900, 100});
    steps(10);
    for (const Placed& p : placed) {
        // Compared exactly, without a tolerance, since even a tiny drift would mean that a frame
        // had touched the prop.
        EXPECT_EQ(p.object->transform().position(), p.position) << p.object->name();
        EXPECT_EQ(p.object->transform().rotation(), p.rotation) << p.object->name();
    }
}

}  // namespace
