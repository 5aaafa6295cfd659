/*
 * Puts each motion component on an object of its own, steps the fixture's engine by hand, and
 * reads the result back from the transform. The rotation tests with a moving object share
 * turned(), which reduces a quaternion to one signed angle, while the pulse test samples the scale
 * after every step and keeps the extremes. Because each frame time is chosen by the test, the
 * expected values follow from simple arithmetic.
 */
#include "support/EngineFixture.h"

#include "engine/RectTransform.h"
#include "presentation/LoadingCircle.h"
#include "presentation/RotaeObject.h"
#include "presentation/UIRotate.h"
#include "presentation/UISizeHSM.h"

#include <algorithm>
#include <cmath>

namespace {

class MotionEffectsTest : public EngineFixture {
protected:
    // The angle in degrees by which `o` has turned about `axis` from identity.
    static float turned(const engine::GameObject& o, engine::Vec3 axis, bool world) {
        const engine::Quat q = world ? o.transform().rotation() : o.transform().localRotation();
        const float angle = glm::degrees(glm::angle(q));
        // A quaternion's angle carries no direction of its own: a turn the other way shows up as
        // an axis pointing against the given one, so the dot product supplies the sign.
        const float sign = glm::dot(glm::axis(q), axis) < 0 ? -1.0f : 1.0f;
        return angle * sign;
    }
};

TEST_F(MotionEffectsTest, UIRotateTurnsTwoDegreesPerFrameWhateverTheFrameTime) {
    auto [obj, rect, rotate] = make<engine::RectTransform, UIRotate>("Spinner");
    step(0.01f);
    step(0.2f);
    step(0.05f);
    EXPECT_NEAR(turned(obj, {0, 0, 1}, false), 6.0f, 1e-3);
}

TEST_F(MotionEffectsTest, LoadingCircleTurnsBySpeedTimesFrameTime) {
    auto [obj, rect, circle] = make<engine::RectTransform, LoadingCircle>("Loading");
    step(0.1f);
    step(0.1f);
    EXPECT_NEAR(turned(obj, {0, 0, 1}, false), 40.0f, 1e-2);
}

TEST_F(MotionEffectsTest, RotaeObjectTurnsAboutTheChosenWorldAxis) {
    struct Case {
        RotaeObject::geTypeofRotation type;
        engine::Vec3 axis;
    };
    const Case cases[] = {
        {RotaeObject::XRotation, {1, 0, 0}},
        {RotaeObject::YRotation, {0, 1, 0}},
        {RotaeObject::ZRotation, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto [obj, rot] = make<RotaeObject>("Prop");
        rot._TypeofRotation = c.type;
        rot._RotationSpeed = 90.0f;
        step(0.1f);
        step(0.1f);
        // 90 degrees per second over two frames of 0.1 s gives 18.
        EXPECT_NEAR(turned(obj, c.axis, true), 18.0f, 1e-2);
        scene().Destroy(&obj);
    }
}

TEST_F(MotionEffectsTest, RotaeObjectWithAnUnknownAxisStaysStill) {
    auto [obj, rot] = make<RotaeObject>("Prop");
    // 7 is none of the three rotations tested above. The speed stays non-zero, so stillness can
    // only come from the type.
    rot._TypeofRotation = static_cast<RotaeObject::geTypeofRotation>(7);
    rot._RotationSpeed = 90.0f;
    steps(3);
    EXPECT_EQ(obj.transform().rotation(), (engine::Quat{1, 0, 0, 0}));
}

TEST_F(MotionEffectsTest, UISizeHSMPulsesBetweenItsBoundsAroundTheStartScale) {
    auto [obj, rect, pulse] = make<engine::RectTransform, UISizeHSM>("Button");
    obj.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 120; ++i) {  // a little over two periods of pi / 2 s
        step();
        const float x = obj.transform().localScale().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // x starts at 2 and z at 1, so z stays half of x only if one factor scales both, for
        // example 2.12 and 1.06.
        EXPECT_FLOAT_EQ(obj.transform().localScale().z, obj.transform().localScale().x / 2.0f);
    }
    EXPECT_NEAR(lowest, 2.0f * 0.94f, 2e-3);
    EXPECT_NEAR(highest, 2.0f * 1.06f, 1e-4);
}

}  // namespace
