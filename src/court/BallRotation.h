#pragma once
// Turns its object every frame tick: a swing about its own z axis that
// reverses just before it closes the circle (`_IsEnvironMentRotation`), or a
// tumble of 100, 100 and 200 degrees per second about its own x, y and z.
// Placed on scene props; no other code calls it. Main thread only.
#include "engine/Component.h"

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
};
