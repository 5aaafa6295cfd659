#pragma once
// The arcade ball's contacts, reported to the scene's ArcadeDirector: the
// score trigger is a goal, a floor-kind collider the first floor contact,
// the ring and the board a rim contact (glow, shake, sound). While `homing`
// is set (a Homeball power-up and a green-band throw), each physics tick of
// the descent within kHomingRadius of the ring's axis pulls the ball towards
// that axis: a horizontal acceleration of kHomingPull × offset −
// kHomingDamping × horizontal velocity, so it drops through the ring.
//
// Ticks: FixedUpdate (homing only), contact and trigger events after the
// physics tick. Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace scenes {

class ArcadeDirector;

class ArcadeBall : public engine::Behaviour<ArcadeBall> {
public:
    static constexpr float kHomingRadius = 1.5f;
    static constexpr float kHomingPull = 14.0f;
    static constexpr float kHomingDamping = 5.0f;

    engine::Handle<ArcadeDirector> director;
    engine::GameObject* fire = nullptr;  // the fire effect, a child, inactive unless a Fireball is live
    engine::Vec3 ringCentre{0, 0, 0};
    bool homing = false;
    bool thrown = false;
    bool judged = false;
    bool goal = false;
    bool touchedFloor = false;
    double thrownAt = -1.0;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace scenes
