#include "court/SpinnerManager.h"

#include "court/GameResultPanel.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "presentation/FadeInOutEffect.h"
#include "presentation/Localization.h"

namespace {

constexpr float kFirstStepDelay = 0.1f;
constexpr float kStepSlowdown = 0.01f;
// Steps are made regardless of the drawn cell until the delay passes this.
constexpr float kFreeRunDelay = 0.25f;
constexpr float kPauseBeforeBonus = 0.2f;
constexpr int kDrawCount = 10;

void SetCaption(engine::Text* text, const Localization& localization, StringMapping slot) {
    if (text) text->SetText(localization.Text(slot));
}

}  // namespace

int SpinnerManager::TargetForDraw(int r) {
    if (r <= 3) return 3;
    if (r <= 6) return 1;
    if (r <= 8) return 0;
    return 4;
}

void SpinnerManager::Awake() { slot_.RegisterUnique(this); }

void SpinnerManager::Start() { MoveBlockTo(currentPosition); }

void SpinnerManager::localizedSetup() {
    const Localization* localization = Localization::Instance();
    if (!localization) return;
    SetCaption(txScore, *localization, StringMapping::Score);
    SetCaption(txSpin, *localization, StringMapping::Spin);
    SetCaption(txSkip, *localization, StringMapping::Skip);
    SetCaption(txDscp, *localization, StringMapping::SpinnerDscp);
    SetCaption(txClaim, *localization, StringMapping::Claim);
}

void SpinnerManager::setSpinner(bool b) {
    // A spin still under way belongs to the offer being replaced or closed:
    // it must not go on to multiply a reward.
    StopAllRoutines();
    spinning_ = false;
    stopped_ = false;
    FadeInOutEffect* fade = spinner ? spinner->GetComponent<FadeInOutEffect>() : nullptr;
    if (b) {
        if (fade) fade->Show();
        resetUI();
    } else if (fade) {
        fade->Hide();
    }
}

void SpinnerManager::resetUI() {
    currentPosition = kRestingCell;
    MoveBlockTo(kRestingCell);
    if (btSkip) btSkip->SetActive(true);
    if (btSpin) btSpin->SetActive(true);
}

void SpinnerManager::showSpinnerRewardedVideo() {
    if (auto* ads = quillfern::core::AdManager::Instance()) {
        engine::Handle<SpinnerManager> self(this);
        ads->ShowSpinnerVideo([self] {
            if (auto* manager = self.get()) manager->spin();
        });
    } else {
        ctx().log().Error("SpinnerManager: no advert manager, no spinner video asked for");
    }
    // The skip button stays until the spin begins.
    if (btSpin) btSpin->SetActive(false);
}

void SpinnerManager::skipSpinner() {
    if (gameResultPanel) gameResultPanel->Hide();
    setSpinner(false);
}

void SpinnerManager::spin() {
    // A video reported after the offer was skipped or closed, or a second
    // report of the same video, must not multiply any reward.
    if (!spinner || !spinner->activeInHierarchy()) {
        ctx().log().Error("SpinnerManager: spin while the spinner is not offered; ignored");
        return;
    }
    if (spinning_) {
        ctx().log().Error("SpinnerManager: spin while spinning; ignored");
        return;
    }
    if (btSkip) btSkip->SetActive(false);
    decideRatio();
    spinning_ = true;
    stopped_ = false;
    StartRoutine(startSpin());
}

void SpinnerManager::decideRatio() { target = TargetForDraw(ctx().random().Range(0, kDrawCount)); }

void SpinnerManager::MoveBlockTo(int cell) {
    engine::GameObject* at = (cell >= 0 && cell < kCellCount) ? targets[static_cast<std::size_t>(cell)] : nullptr;
    if (!chooseBlock || !at) return;
    chooseBlock->transform().SetPosition(at->transform().position());
}

engine::Routine SpinnerManager::startSpin() {
    spinTime = kFirstStepDelay;
    // spinTime is a float on purpose: 0.1 + 15 x 0.01 lands just above 0.25,
    // which makes the free run exactly 15 steps.
    while (spinTime <= kFreeRunDelay || currentPosition != target) {
        currentPosition = (currentPosition + 1) % kCellCount;
        MoveBlockTo(currentPosition);
        spinTime += kStepSlowdown;
        co_await engine::WaitSeconds(spinTime);
    }
    ctx().log().Write("AfterSpin");
    stopped_ = true;
    co_await engine::WaitSeconds(kPauseBeforeBonus);
    spinning_ = false;
    if (gameResultPanel) gameResultPanel->SetBonusEntry(ratio[static_cast<std::size_t>(target)]);
}
