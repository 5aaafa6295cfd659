#pragma once
// Creates the goal and glow effects from their templates (the last one
// created is instance); an absent template creates nothing. The copies live
// on their own. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

namespace engine {
class GameObject;
}

class ParticleManager : public engine::Behaviour<ParticleManager> {
public:
    static ParticleManager* instance() { return slot_.get(); }

    engine::GameObject* _GoalEffect = nullptr;
    engine::GameObject* _GlowEffect = nullptr;

    // At that place, with the template's own rotation.
    void GoalEffectParticle(engine::Vec3 pvGeneratePosition);
    void GlowEffectParticle(engine::Vec3 pvHitpos, engine::Quat pqRotation);

protected:
    void Awake() override { slot_.KeepLast(this); }

private:
    static inline engine::SingletonSlot<ParticleManager> slot_;
};
