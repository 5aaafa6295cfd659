#include "engine/Math.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDeg = kPi / 180.0f;

// Wraps degrees into [0, 360), folding -0 and 360-after-rounding to 0.
float Wrap(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f || w == 0.0f) w = 0.0f;
    return w;
}

}  // namespace

Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 r = degrees * kDeg;
    const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
    // Applied z first, then x, then y.
    return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap(x / kDeg), Wrap(y / kDeg), Wrap(z / kDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = SafeNormalize(forward);
    if (f == Vec3{0, 0, 0}) return Quat{1, 0, 0, 0};
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along `up`: any perpendicular right will do; pick a stable one.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 SafeNormalize(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f && std::isfinite(len) ? v / len : Vec3{0, 0, 0};
}

Vec2 SafeNormalize(Vec2 v) {
    const float len = glm::length(v);
    return len > 1e-12f && std::isfinite(len) ? v / len : Vec2{0, 0};
}

}  // namespace engine
