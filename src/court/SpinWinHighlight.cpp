#include "court/SpinWinHighlight.h"

#include "court/SpinnerManager.h"
#include "engine/Animator.h"

void SpinWinHighlight::Update() {
    const SpinnerManager* s = spinner.get();
    const bool spinning = s && s->isSpinning();
    if (wasSpinning_ && !spinning) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kWinState);
    }
    wasSpinning_ = spinning;
}
