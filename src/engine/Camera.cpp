/*
 * Picks the scene's main camera and converts between world points, screen pixels and rays. Both
 * directions share HalfExtent, so a pixel turned into a world point projects back to the same
 * pixel. They work in the engine's own space with z forward; only the two matrices for the
 * renderer use OpenGL's convention. Position and rotation come from the transform, and its scale
 * is not used.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr float kMinDepth = 1e-6f;

// Half the view's extent at depth 1, in view units.
Vec2 HalfExtent(const Camera& cam) {
    const float fov = std::clamp(cam.fieldOfView, 1e-3f, 179.0f);
    // At 60 degrees tanHalf is tan(30°), about 0.577; with an aspect of 0.5 the half width is
    // about 0.289.
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    return {tanHalf * cam.aspect(), tanHalf};
}

// Pixel to the view direction at depth 1 (x right, y up, z forward).
Vec3 ViewDirection(const Camera& cam, Vec2 pixel, float w, float h) {
    // Maps 0..w to -1..1, so pixel 270 of 1080 gives -0.5. The size must not be 0; callers raise
    // it to at least 1.
    const Vec2 ndc{pixel.x / w * 2.0f - 1.0f, pixel.y / h * 2.0f - 1.0f};
    const Vec2 half = HalfExtent(cam);
    return {ndc.x * half.x, ndc.y * half.y, 1.0f};
}
}  // namespace

Camera* Camera::main(const Scene& scene) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    auto earlier = [](const Camera* a, const Camera* b) {
        return !b || Scene::CreatedBefore(a->gameObject(), b->gameObject());
    };
    for (Camera* cam : scene.cameras()) {
        const GameObject& obj = cam->gameObject();
        if (!cam->enabled() || obj.destroyPending() || !obj.activeInHierarchy()) continue;
        if (obj.GetComponent<Camera>() != cam) continue;  // a second camera on one object is not looked at
        if (obj.CompareTag("MainCamera") && earlier(cam, tagged)) tagged = cam;
        if (earlier(cam, first)) first = cam;
    }
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    const int w = ctx().screenWidth(), h = ctx().screenHeight();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    // The inverse rotation brings the offset into camera axes, where z is the depth ahead.
    const Vec3 view = glm::inverse(t.rotation()) * (world - t.position());
    // A point on the camera plane has no projection; keep the result finite.
    const float depth = std::abs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
    const Vec2 half = HalfExtent(*this);
    const Vec2 ndc{view.x / (depth * half.x), view.y / (depth * half.y)};
    const float w = static_cast<float>(ctx().screenWidth()), h = static_cast<float>(ctx().screenHeight());
    // The z returned is the true depth, not the one kept away from 0, so its sign still tells a
    // point behind the camera.
    return {(ndc.x + 1.0f) * 0.5f * w, (ndc.y + 1.0f) * 0.5f * h, view.z};
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    const Transform& t = transform();
    const float w = std::max(ctx().screenWidth(), 1), h = std::max(ctx().screenHeight(), 1);
    const Vec3 dir = ViewDirection(*this, pixel, w, h);
    Ray ray;
    // dir has z = 1, so scaling it by nearClip gives exactly that depth; normalising it first
    // would pull off-centre origins short of the plane.
    ray.origin = t.position() + t.rotation() * (dir * nearClip);  // on the near plane
    ray.direction = SafeNormalize(t.rotation() * dir);
    return ray;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 pixelAndDepth) const {
    const Transform& t = transform();
    const float w = std::max(ctx().screenWidth(), 1), h = std::max(ctx().screenHeight(), 1);
    const Vec3 dir = ViewDirection(*this, {pixelAndDepth.x, pixelAndDepth.y}, w, h);
    // The scale is depth along the view axis, not distance from the eye, matching the z of
    // WorldToScreenPoint.
    return t.position() + t.rotation() * (dir * pixelAndDepth.z);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Mat4 camToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The engine's camera looks along +z in a left-handed world; OpenGL's eye
    // looks along -z in a right-handed one: mirror z.
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    // A point 5 units ahead has z = 5 in camera space and -5 after the flip.
    return flipZ * glm::inverse(camToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float nearZ = std::max(nearClip, 1e-5f);
    // Keeps far beyond near, as the projection divides by their difference.
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspective(glm::radians(fov), aspect(), nearZ, farZ);
}

void Camera::TracePoseIfChanged() {
    const Transform& t = transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (pos == tracedPos_ && rot == tracedRot_) return;
    // Recorded even when tracing is off, so turning it on later emits nothing until the pose
    // changes again. The NaN starting values equal nothing, so the first call always gets here.
    tracedPos_ = pos;
    tracedRot_ = rot;
    Trace& trace = ctx().trace();
    if (!trace.enabled()) return;
    const Vec3 e = t.eulerAngles();
    trace.Emit("camera", {{"pos", Trace::Vec(pos.x, pos.y, pos.z)}, {"euler", Trace::Vec(e.x, e.y, e.z)}});
}

}  // namespace engine
