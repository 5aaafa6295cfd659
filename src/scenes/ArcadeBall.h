#pragma once
// The arcade ball's contacts, reported to the scene's ArcadeDirector: the
// score trigger is a goal, a floor-kind collider the first floor contact,
// the ring and the board a rim contact (glow, shake, sound). While `homing`
// is set (a Homeball power-up and a green-band throw), each physics tick
// above the ring's height predicts where the free flight would come down
// through that height and adds the steady horizontal acceleration that moves
// that point onto the ring's axis in the time left (2 × miss / time², at most
// kHomingMaxAcceleration), until less than kHomingMinTime is left.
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
    static constexpr float kHomingMaxAcceleration = 12.0f;  // units per second², horizontal
    static constexpr float kHomingMinTime = 0.06f;          // seconds
    static constexpr float kGravity = 9.81f;

    engine::Handle<ArcadeDirector> director;
    engine::GameObject* fire = nullptr;  // the fire effect, a child, inactive unless a Fireball is live
    engine::Vec3 ringCentre{0, 0, 0};
    bool homing = false;
    bool fireball = false;  // thrown while a Fireball burned: burns and scores as one until judged
    bool thrown = false;
    bool judged = false;
    bool goal = false;
    bool touchedFloor = false;
    double thrownAt = -1.0;

    void RemapReferences(const engine::CloneMap& map) override;
    // A pause holds the ball where it flies (kinematic) and the resume gives
    // it back its velocity and spin. Neither does anything to a hanging ball.
    void Freeze();
    void Thaw();

protected:
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool frozen_ = false;
    engine::Vec3 frozenVelocity_{0, 0, 0};
    engine::Vec3 frozenSpin_{0, 0, 0};
};

}  // namespace scenes
