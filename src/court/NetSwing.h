#pragma once
// The net answers a goal: on the frame the score rises, the net's object
// stretches down and springs back over `duration` seconds, hanging from the
// ring (its top stays put). Drawn only: the net has no collider, and nothing
// else reads its shape. Main thread, frame tick.
#include "engine/Component.h"
#include "engine/Math.h"

class NetSwing : public engine::Behaviour<NetSwing> {
public:
    float stretch = 0.35f;  // how much longer the net gets at first
    float duration = 0.6f;  // seconds
    float height = 0.4f;    // the net's length, for keeping its top in place

protected:
    void Start() override;
    void Update() override;

private:
    int lastScore_ = 0;
    float age_ = -1.0f;  // negative while still
    engine::Vec3 rest_{0, 0, 0};
    engine::Vec3 restScale_{1, 1, 1};
};
