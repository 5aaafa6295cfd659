/*
 * Stores only local values and derives world values by recursing through the parents on each call,
 * so nothing is cached and nothing can go stale. World setters convert into the parent's space and
 * end in the local setters, which are where version_ grows. Moving a parent therefore changes a
 * child's world values but not the child's version.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
const Transform* ParentOf(const Transform& t) {
    const GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; ++version_; }
// InverseTransformPoint uses the conjugate as the inverse, which holds only for a unit quaternion.
void Transform::SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); ++version_; }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; ++version_; }
void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

Vec3 Transform::position() const {
    const Transform* p = ParentOf(*this);
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = ParentOf(*this);
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

// Multiplies component by component and ignores rotation, so it is approximate when a turned child
// sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    const Transform* p = ParentOf(*this);
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = ParentOf(*this);
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = ParentOf(*this);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

void Transform::SetPositionAndRotation(Vec3 world, Quat rot) {
    // Each call bumps the version, so this adds two.
    SetPosition(world);
    SetRotation(rot);
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    const Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

void Transform::Rotate(Vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees));
}

Vec3 Transform::forward() const { return rotation() * Vec3{0, 0, 1}; }
Vec3 Transform::right() const { return rotation() * Vec3{1, 0, 0}; }
Vec3 Transform::up() const { return rotation() * Vec3{0, 1, 0}; }

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    const Transform* p = ParentOf(*this);
    return p ? p->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Points are carried through each link's scale, rotation and position in
// turn rather than through 4x4 matrices and their inverses: a few
// multiplications per link, and no matrix inverse on the way back.
Vec3 Transform::TransformPoint(Vec3 local) const {
    // With scale 2, no rotation and position (1,0,0), local (3,0,0) becomes (7,0,0).
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = ParentOf(*this);
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = ParentOf(*this);
    // The outermost parent is undone first, then each link down to this one. In the example above,
    // (7 - 1) / 2 gives back 3.
    const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    return (glm::conjugate(localRotation_) * (inParent - localPosition_)) / localScale_;
}

// Scale and position are left out, so the vector keeps its length.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

}  // namespace engine
