/*
 * Places a camera through CameraControl and checks the resulting pose from two sides, the Euler
 * angles and the forward vector. The look point may steer the heading only: its height must not
 * change the pitch, so the points lie far below, far above, level and behind.
 */
#include "court/CameraControl.h"

#include "engine/Camera.h"
#include "support/EngineFixture.h"

#include <cmath>

namespace {

using engine::Vec3;

class CameraControlTest : public EngineFixture {};

TEST_F(CameraControlTest, FacesTheLookPointWithAFixedUpwardPitch) {
    auto [object, camera, control] = make<engine::Camera, CameraControl>("Main Camera");
    const Vec3 position{1, 2, -3};
    const Vec3 lookPoints[] = {
        {1, -100, 5},   // far below
        {1, 100, 5},    // far above
        {6, 2, 2},      // level, to the right
        {-4, 0, -8},    // behind, to the left
    };
    for (const Vec3& look : lookPoints) {
        SCOPED_TRACE(testing::Message() << look.x << "," << look.y << "," << look.z);
        control.setPosition(position, look);
        const engine::Transform& t = object.transform();
        EXPECT_NEAR(glm::distance(t.position(), position), 0.0f, 1e-5f);
        // Euler angles are read in 0 to 360, so six degrees upwards shows as 360 - 6 = 354.
        EXPECT_NEAR(t.eulerAngles().x, 354.0f, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
        // Six degrees above the horizontal, heading for the look point.
        const Vec3 forward = t.forward();
        EXPECT_NEAR(forward.y, std::sin(6.0f * engine::kPi / 180.0f), 1e-4f);
        const engine::Vec2 heading = glm::normalize(engine::Vec2{forward.x, forward.z});
        // Height is left out of the wanted heading. For the look point (6, 2, 2) the offset is (5,
        // 5), which normalizes to about (0.707, 0.707).
        const engine::Vec2 wanted = glm::normalize(engine::Vec2{look.x - position.x, look.z - position.z});
        EXPECT_NEAR(heading.x, wanted.x, 1e-4f);
        EXPECT_NEAR(heading.y, wanted.y, 1e-4f);
    }
}

}  // namespace
