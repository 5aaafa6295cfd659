/*
 * Keeps last frame's spin flag and block position and compares them with this frame's, so the
 * spinner needs no call into it.
 */
#include "court/SpinWinHighlight.h"

#include "court/SpinnerManager.h"
#include "engine/Animator.h"
#include "presentation/SoundManager.h"

void SpinWinHighlight::Update() {
    const SpinnerManager* s = spinner.get();
    const bool spinning = s && s->isSpinning();
    auto* sound = SoundManager::Instance();
    if (wasSpinning_ && !spinning) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kWinState);
        if (sound) sound->InappPurchaseSoundEvent();
    }
    // A tick each time the block steps onto the next cell.
    const engine::Vec3 at = transform().localPosition();
    if (spinning && at != lastPosition_ && sound) sound->CountDownSoundEvent(0);
    // Stored on idle frames too, so a move between spins causes no tick later.
    lastPosition_ = at;
    wasSpinning_ = spinning;
}
