#pragma once
// Shakes its object's rotation for a moment and puts it back (the last one
// created is instance). DoShake starts a shake from strength 0.2 falling by
// 0.008 per frame tick: 25 ticks shake, the 26th restores the rotation the
// object had at creation. A DoShake while one runs changes nothing.
// Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

class ObjectShake : public engine::Behaviour<ObjectShake> {
public:
    static ObjectShake* instance() { return slot_.get(); }

    engine::Quat mqOriginalRot{1, 0, 0, 0};
    bool mbShaking = false;
    float mfShakeIntensity = 0;
    float mfShakeDecay = 0;
    engine::Quat mqstartrotation{1, 0, 0, 0};

    void DoShake();

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::SingletonSlot<ObjectShake> slot_;
};
