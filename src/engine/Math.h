#pragma once
// World space: y up; a viewer facing +z has +x on the right (left-handed).
// Euler angles are degrees, applied z, then x, then y; a positive rotation
// about x tilts the view down. Screen space: pixels, origin bottom-left, y up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;

// Quaternion from Euler degrees (x = pitch, y = yaw, z = roll).
Quat QuatFromEuler(Vec3 degrees);
// Euler degrees in [0, 360) from a quaternion; the inverse of QuatFromEuler.
Vec3 EulerFromQuat(Quat q);
// Rotation whose +z looks along `forward` with +y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// Normalised vector, or zero for a zero vector (never NaN).
Vec3 SafeNormalize(Vec3 v);
Vec2 SafeNormalize(Vec2 v);

}  // namespace engine
