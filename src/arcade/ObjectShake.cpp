/*
 * Jitters the object's rotation with a strength that shrinks each tick, then restores the rotation
 * saved in Awake. DoShake sets the strength and switches the component on, and Update uses it up
 * and switches the component off, so the enabled state is what marks a shake as running.
 */
#include "arcade/ObjectShake.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

void ObjectShake::Awake() {
    mqstartrotation = transform().rotation();
    mbShaking = false;
    slot_.KeepLast(this);
    mfShakeIntensity = 0.1f;
    mfShakeDecay = 0.02f;
    SetEnabled(false);
    mbShaking = true;
}

void ObjectShake::DoShake() {
    if (enabled()) return;
    SetEnabled(true);
    mqOriginalRot = transform().rotation();
    mbShaking = true;
    mfShakeIntensity = 0.2f;
    mfShakeDecay = 0.008f;
}

void ObjectShake::Update() {
    if (mfShakeIntensity > 0) {
        auto& random = ctx().random();
        // The offsets are added to the rotation saved by DoShake, not to the current one, so they
        // never pile up. At strength 0.2 the x part moves by at most 0.1 and the others by at most
        // 0.04.
        const float r1 = random.Range(-mfShakeIntensity, mfShakeIntensity);
        const float r2 = random.Range(-mfShakeIntensity, mfShakeIntensity);
        const float r3 = random.Range(-mfShakeIntensity, mfShakeIntensity);
        const float r4 = random.Range(-mfShakeIntensity, mfShakeIntensity);
        // glm::quat takes w first.
        transform().SetRotation(engine::Quat(mqOriginalRot.w + 0.2f * r4, mqOriginalRot.x + 0.5f * r1,
                                             mqOriginalRot.y + 0.2f * r2, mqOriginalRot.z + 0.2f * r3));
        mfShakeIntensity -= mfShakeDecay;
    } else if (mbShaking) {
        mbShaking = false;
        SetEnabled(false);
        transform().SetRotation(mqstartrotation);
    }
}
