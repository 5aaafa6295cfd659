/*
 * Turns the score of a finished run into a title and a gem reward, then hands play back to
 * GameSystem once the reward is claimed. The calls share numGem: Show sets it, SetBonusEntry
 * multiplies it and Hide asks for it to be credited. Show must come first, because Hide refuses to
 * act until isOpen_ is set.
 */
#include "court/GameResultPanel.h"

#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/SpinnerManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "host/GemManager.h"
#include "hostflags/SystemState.h"
#include "presentation/FadeInOutEffect.h"
#include "presentation/Localization.h"

#include <cmath>
#include <string>

namespace {

FadeInOutEffect* FadeOf(engine::GameObject* object) {
    return object ? object->GetComponent<FadeInOutEffect>() : nullptr;
}

}  // namespace

StringMapping GameResultPanel::TitleFor(int s, int b) {
    // The record test comes first, so a run of 15 against a best of 10 is a new record although
    // its score alone would read NotBad. Equalling the best is no record: 45 against 45 gives
    // Awesome.
    if (s > b) return StringMapping::NewRecord;
    if (s > 40) return StringMapping::Awesome;
    if (s > 20) return StringMapping::Nice;
    return StringMapping::NotBad;
}

bool GameResultPanel::OffersSpinner(int s, bool hasRewardedVideo) { return s >= kSpinnerScore && hasRewardedVideo; }

void GameResultPanel::Start() {
    if (auto* fade = GetComponent<FadeInOutEffect>()) fade->Hide();
    numGem = 0;
}

void GameResultPanel::Show() {
    const ScoreManager* score = ScoreManager::Instance();
    if (!score) {
        ctx().log().Error("GameResultPanel: no score to show; panel not opened");
        return;
    }
    const int s = score->GetScore();
    const int b = score->GetBestScore();
    if (txTitle) {
        const Localization* localization = Localization::Instance();
        txTitle->SetText(localization ? localization->Text(TitleFor(s, b)) : std::string());
    }
    if (txScore) txScore->SetText(ScoreManager::FormatScore(s));
    numGem = s * kGemsPerPoint;
    if (txGemNum) txGemNum->SetText(std::to_string(numGem));
    bool offerSpinner = OffersSpinner(s, quillfern::core::SystemState::HasRewardedVideo());
    if (auto* spinnerManager = SpinnerManager::Instance()) {
        spinnerManager->setSpinner(offerSpinner);
    } else if (offerSpinner) {
        // Without a spinner the claim button is the only way out of the panel.
        ctx().log().Error("GameResultPanel: no spinner to offer; the claim is offered instead");
        offerSpinner = false;
    }
    // The claim button shows exactly when the spinner is not offered: with a video ready, 20
    // points hide it and 19 points show it.
    if (btClaim) btClaim->SetActive(!offerSpinner);
    isOpen_ = true;
    if (auto* fade = GetComponent<FadeInOutEffect>()) fade->FadeIn();
}

void GameResultPanel::Hide() {
    if (!isOpen_) {
        ctx().log().Error("GameResultPanel: Hide while closed; nothing claimed");
        return;
    }
    // Cleared before anything is paid, so a second Hide stops at the check above.
    isOpen_ = false;
    if (auto* gems = quillfern::core::GemManager::Instance()) gems->AskForGemFromServer(numGem);
    if (auto* score = ScoreManager::Instance()) score->ResetScore();
    if (auto* fade = GetComponent<FadeInOutEffect>()) fade->FadeOut();

    // The callback may run after the controller is gone, so it holds a handle and does nothing
    // once that is empty.
    engine::Handle<GameSystem> game(GameSystem::Instance());
    auto next = [game] {
        if (auto* g = game.get()) g->RespawnBall();
    };
    auto* ads = quillfern::core::AdManager::Instance();
    if (!ads) {
        // Nothing to wait for: the next run starts at once rather than never.
        next();
        return;
    }
    // The callback is set before the ad is requested, so it is already in place when play resumes.
    ads->ReplaceOnResumeCallback(next);
    ads->ShowInterstitial();
}

void GameResultPanel::SetBonusEntry(int ratio) {
    // The count-up takes its start and end by value before numGem changes: 200 gems at ratio 3
    // count from 200 to 600, while numGem is 600 at once.
    StartRoutine(animEntryAdder(numGem, ratio * numGem, kCountUpSeconds));
    numGem = numGem * ratio;
}

engine::Routine GameResultPanel::animEntryAdder(int currentValue, int targetValue, float time) {
    float elapsed = 0.0f;
    while (elapsed < time) {
        const double shown = currentValue + static_cast<double>(targetValue - currentValue) * elapsed / time;
        if (txGemNum) txGemNum->SetText(std::to_string(static_cast<long long>(std::ceil(shown))));
        elapsed += ctx().time().deltaTime;
        co_await engine::NextFrame{};
    }
    // The loop ends without showing the last step, so the exact target is written here; only then
    // do the claim button fade in and the spinner go.
    if (txGemNum) txGemNum->SetText(std::to_string(targetValue));
    if (auto* fade = FadeOf(btClaim)) fade->FadeIn();
    if (auto* fade = FadeOf(spinner)) fade->Hide();
}
