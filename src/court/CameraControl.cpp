#include "court/CameraControl.h"

void CameraControl::Awake() { instance.RegisterUnique(this); }

void CameraControl::setPosition(engine::Vec3 _position, engine::Vec3 lookPos) {
    engine::Transform& t = transform();
    t.SetPosition(_position);
    t.LookAt(lookPos);
    // Keep the heading and roll of the turn, but never its pitch.
    const engine::Vec3 euler = t.eulerAngles();
    t.SetEulerAngles({kPitch, euler.y, euler.z});
}
