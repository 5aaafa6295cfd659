#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// World values are computed on demand by walking the parent chain; points
// go through each link's scale, rotation and position (no 4x4 matrices),
// and InverseTransformPoint divides by the scale, so it needs a scale with
// no zero component.
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 world, Quat rot);

    // Turns +z towards the target.
    void LookAt(Vec3 target, Vec3 up = {0, 1, 0});
    void Translate(Vec3 worldDelta);
    void Rotate(Vec3 eulerDegrees);  // about local axes, like a local Euler increment

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;

    GameObject& gameObject() const { return *owner_; }
    // Bumped by every write to this transform; physics uses it to tell a
    // teleport from its own write-back.
    std::uint64_t version() const { return version_; }

private:
    friend class GameObject;
    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
};

}  // namespace engine
