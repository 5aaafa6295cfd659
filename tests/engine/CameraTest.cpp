#include "support/EngineFixture.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/PhysicsWorld.h"

#include <gtest/gtest.h>

using engine::Camera;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class CameraTest : public EngineFixture {
protected:
    CameraTest() : camObject_(scene().CreateObject("Main Camera")), cam_(camObject_.AddComponent<Camera>()) {
        camObject_.SetTag("MainCamera");
        scene().FlushAwake();
    }
    void pose(Vec3 pos, Vec3 euler) {
        camObject_.transform().SetPosition(pos);
        camObject_.transform().SetEulerAngles(euler);
    }
    Vec2 centre() const { return {1080 * 0.5f, 1920 * 0.5f}; }

    // Must stay declared before cam_: members are initialised in declaration order, and cam_ comes
    // from a call on this object. Both refer to things the scene owns.
    GameObject& camObject_;
    Camera& cam_;
};

TEST_F(CameraTest, ScreenFollowsTheWorldConventions) {
    pose({0, 0, 0}, {0, 0, 0});
    const Vec3 ahead = cam_.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, centre().x, 1e-3f);
    EXPECT_NEAR(ahead.y, centre().y, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-5f);
    EXPECT_GT(cam_.WorldToScreenPoint({1, 0, 5}).x, centre().x) << "+x is on the right";
    EXPECT_GT(cam_.WorldToScreenPoint({0, 1, 5}).y, centre().y) << "screen y is up";
    EXPECT_LT(cam_.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind reads negative depth";

    pose({0, 0, 0}, {10, 0, 0});  // positive x tilts the view down
    // Turning the view one way moves a fixed point the other way on screen: looking down raises
    // it, and looking right shifts it left.
    EXPECT_GT(cam_.WorldToScreenPoint({0, 0, 5}).y, centre().y);
    pose({0, 0, 0}, {0, 30, 0});  // positive y turns right
    EXPECT_LT(cam_.WorldToScreenPoint({0, 0, 5}).x, centre().x);
}

TEST_F(CameraTest, FieldOfViewIsVertical) {
    pose({0, 0, 0}, {0, 0, 0});
    cam_.fieldOfView = 90.0f;  // tan(45°) = 1: the top edge at depth d is at height d
    EXPECT_NEAR(cam_.WorldToScreenPoint({0, 4, 4}).y, 1920.0f, 0.05f);
    // Pixels are square, so half the width at depth 4 is 4 x 1080 / 1920 = 2.25, and x = 2.25
    // lands on the right edge.
    EXPECT_NEAR(cam_.WorldToScreenPoint({4 * 1080.0f / 1920.0f, 0, 4}).x, 1080.0f, 0.05f);
}

TEST_F(CameraTest, WorldToScreenRoundTrips) {
    // The third case turns about all three axes, so it depends on the rotation order. The last
    // looks back along -z, so its point has a smaller z than the camera.
    const struct { Vec3 pos, euler, point; } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0.3f, -0.2f, 4}},
        {{1, 2, -3}, {-6, 20, 0}, {2, 2.5f, 5}},
        {{0, 1.7f, -3}, {15, -40, 5}, {-3, 0.5f, 0}},
        {{5, 5, 5}, {60, 180, 0}, {5, 0, 3}},
    };
    for (const auto& c : cases) {
        pose(c.pos, c.euler);
        const Vec3 screen = cam_.WorldToScreenPoint(c.point);
        ASSERT_GT(screen.z, 0.0f);
        const Vec3 back = cam_.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, c.point), 0.0f, 1e-3f) << c.euler.x << " " << c.euler.y;
        const engine::Ray ray = cam_.ScreenPointToRay({screen.x, screen.y});
        const Vec3 toPoint = glm::normalize(c.point - ray.origin);
        // A dot product of 1 means the same direction only if both are unit vectors, so the ray's
        // direction has to be normalised.
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, RayThroughTheProjectedPointHitsTheObject) {
    pose({0, 1.5f, -4}, {-6, 10, 0});
    GameObject& ball = scene().CreateObject("Ball");
    ball.transform().SetPosition({1.2f, 1.1f, 2});
    ball.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(0.12f));
    scene().FlushAwake();
    const Vec3 screen = cam_.WorldToScreenPoint(ball.transform().position());
    auto hit = engine().physics().Raycast(cam_.ScreenPointToRay({screen.x, screen.y}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &ball);
    // 40 pixels beside it, the ray misses.
    EXPECT_FALSE(engine().physics().Raycast(cam_.ScreenPointToRay({screen.x + 40, screen.y})));
}

TEST_F(CameraTest, OpenGlMatricesAgreeWithTheScreenMapping) {
    pose({1, 2, -3}, {12, -25, 0});
    const Vec3 point{0.5f, 1.5f, 2};
    const engine::Vec4 clip = cam_.ProjectionMatrix() * cam_.ViewMatrix() * engine::Vec4(point, 1);
    ASSERT_GT(clip.w, 0.0f) << "in front of the OpenGL eye";
    const Vec3 ndc = Vec3(clip) / clip.w;
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    const Vec3 screen = cam_.WorldToScreenPoint(point);
    // Normalised coordinates run from -1 to 1, so 0 maps to pixel 540 and 1 to 1080. The y line
    // needs no flip, because both systems have y up.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, screen.y, 0.05f);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    GameObject& other = scene().CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    scene().FlushAwake();
    // Both cameras are active here, so the tag decides. Once the tagged one is inactive, an
    // untagged active camera is taken.
    EXPECT_EQ(Camera::main(scene()), &cam_);
    camObject_.SetActive(false);
    EXPECT_EQ(Camera::main(scene()), &second);
    other.SetActive(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
}

// The main camera goes by the objects' creation order, not by when their
// cameras came; an object counts with its first camera only; a camera is
// found the moment it is there, before its first frame.
TEST_F(CameraTest, MainGoesByCreationOrderAndAnObjectsFirstCamera) {
    camObject_.SetTag("Untagged");
    GameObject& early = scene().CreateObject("Early");
    GameObject& late = scene().CreateObject("Late");
    Camera& lateCam = late.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(scene()), &cam_);  // untagged: the first created
    late.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(scene()), &lateCam);
    Camera& earlyCam = early.AddComponent<Camera>();  // attached last, created before Late
    early.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(scene()), &earlyCam);
    Camera& extra = early.AddComponent<Camera>();
    earlyCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(scene()), &lateCam);  // Early's second camera is not looked at
    EXPECT_NE(Camera::main(scene()), &extra);
    scene().Destroy(&late);
    EXPECT_EQ(Camera::main(scene()), &cam_);  // going at the end of the frame: no longer counts
    step();
    EXPECT_EQ(Camera::main(scene()), &cam_);
}

TEST_F(CameraTest, TracesItsPoseOnlyInFramesWhereItChanged) {
    pose({0, 1, -3}, {-6, 0, 0});
    step();
    step();
    // The first step records the new pose; the second finds it unchanged and adds nothing.
    ASSERT_EQ(traceEvents("camera").size(), 1u);
    pose({0, 1, -2}, {-6, 0, 0});
    step();
    auto events = traceEvents("camera");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[1]["pos"][2].get<float>(), -2.0f, 1e-6f);
    // A pitch set as -6 is traced as 354, its equivalent between 0 and 360.
    EXPECT_NEAR(events[1]["euler"][0].get<float>(), 354.0f, 1e-3f);
}

// Each active object's first camera, enabled, is traced, in the order the
// objects were made (not the order their cameras came), whatever camera is main.
TEST_F(CameraTest, TracesTheFirstCameraOfEachObjectInTheObjectsOrder) {
    pose({0, 0, 0}, {0, 0, 0});
    auto& early = scene().CreateObject("Early");
    auto& late = scene().CreateObject("Late");
    auto& off = scene().CreateObject("Off");
    late.transform().SetPosition({0, 0, 2});
    early.transform().SetPosition({0, 0, 1});
    off.transform().SetPosition({0, 0, 3});
    late.AddComponent<Camera>();
    early.AddComponent<Camera>();
    early.AddComponent<Camera>();  // a second camera: never traced on its own
    off.AddComponent<Camera>().SetEnabled(false);
    off.AddComponent<Camera>();  // behind a disabled first one: not traced either
    clearTrace();
    step();
    std::vector<float> traced;
    for (const auto& e : traceEvents("camera")) traced.push_back(e["pos"][2].get<float>());
    EXPECT_EQ(traced, (std::vector<float>{0, 1, 2}));
}

}  // namespace
