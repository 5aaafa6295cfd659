/*
 * Compares the spinner's state and the block's position with those of the frame before, so Update
 * fires the win effects once per stop, clears the callout when the stop is over, and ticks on the
 * steps between.
 */
#include "court/SpinWinHighlight.h"

#include "court/SpinnerManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "presentation/SoundManager.h"

void SpinWinHighlight::OnEnable() {
    wasStopped_ = false;
    ShowCallout(false);
}

void SpinWinHighlight::ShowCallout(bool shown) {
    if (!txWon) return;
    if (shown) {
        const SpinnerManager* s = spinner.get();
        const int cell = s ? s->target : SpinnerManager::kRestingCell;
        // The range check guards the index into ratio: target 3 reads factor 2 and shows "x2!".
        if (s && cell >= 0 && cell < SpinnerManager::kCellCount)
            txWon->SetText(WonText(s->ratio[static_cast<std::size_t>(cell)]));
        // Under the cell the block stands on (they share a parent).
        engine::Transform& t = txWon->transform();
        t.SetLocalPosition({transform().localPosition().x, t.localPosition().y, t.localPosition().z});
    }
    else txWon->SetText("");  // the next stop is a change of text, and pops
    if (txWon->gameObject().activeSelf() != shown) txWon->gameObject().SetActive(shown);
}

void SpinWinHighlight::Update() {
    const SpinnerManager* s = spinner.get();
    const bool spinning = s && s->isSpinning();
    const bool stopped = s && s->hasStopped();
    auto* sound = SoundManager::Instance();
    if (stopped && !wasStopped_) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kWinState);
        if (sound) sound->InappPurchaseSoundEvent();
        ShowCallout(true);
    } else if (!stopped && wasStopped_) {
        ShowCallout(false);
    }
    // A tick each time the block steps onto the next cell.
    const engine::Vec3 at = transform().localPosition();
    if (spinning && !stopped && at != lastPosition_ && sound) sound->CountDownSoundEvent(0);
    // Stored in idle frames too, so the block's jump back to the resting cell for a new offer is
    // not taken for a step once the next spin begins.
    lastPosition_ = at;
    wasStopped_ = stopped;
}
