/*
 * Plays the opening animation, then the sound, on each enable, skipping whichever of animator or
 * sound manager is absent.
 */
#include "presentation/OpenEffect.h"

#include "engine/Animator.h"
#include "presentation/SoundManager.h"

void OpenEffect::OnEnable() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kOpenState);
    if (!playSound) return;
    if (auto* sound = SoundManager::Instance()) sound->PopUpsSoundEvent();
}
