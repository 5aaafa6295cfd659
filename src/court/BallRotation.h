#pragma once
// Turns its object every frame tick: a swing about its own z axis that
// reverses just before it closes the circle (`_IsEnvironMentRotation`), or a
// tumble of 100, 100 and 200 degrees per second about its own x, y and z,
// where frames show the scene (a prop turns for the picture alone). Placed
// on scene props; no other code calls it. Main thread only.
//
// The swing keeps its angle itself and writes the rotation from it, rather
// than reading the angle back out of the rotation every frame; so the object
// is the swing's alone (its rotation at Start is the swing's zero, turned by
// the angle it then had about z).
#include "engine/Component.h"
#include "engine/Math.h"

class BallRotation : public engine::Behaviour<BallRotation> {
public:
    // Set in the scene.
    bool _IsEnvironMentRotation = false;
    int _RotationSpeed = 0;  // degrees per second of the swing

protected:
    void Start() override;
    void Update() override;

private:
    int miRotationSpeed = 0;
    float swingAngle_ = 0.0f;                  // degrees about z, 1..359 once swinging
    engine::Quat swingBase_{1, 0, 0, 0};       // the local rotation at angle 0
    float tumbleStep_ = -1.0f;                 // the frame time tumbleTurn_ is for
    engine::Quat tumbleTurn_{1, 0, 0, 0};      // one frame's tumble
};
