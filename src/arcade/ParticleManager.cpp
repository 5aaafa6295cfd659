/*
 * Turns a position from the caller into a fresh effect copy in the scene, one per call, and keeps
 * no record of it.
 */
#include "arcade/ParticleManager.h"

#include "engine/Scene.h"

void ParticleManager::GoalEffectParticle(engine::Vec3 pvGeneratePosition) {
    if (!_GoalEffect) return;
    scene().Instantiate(*_GoalEffect, pvGeneratePosition, _GoalEffect->transform().rotation());
}

void ParticleManager::GlowEffectParticle(engine::Vec3 pvHitpos, engine::Quat pqRotation) {
    if (!_GlowEffect) return;
    scene().Instantiate(*_GlowEffect, pvHitpos, pqRotation);
}
