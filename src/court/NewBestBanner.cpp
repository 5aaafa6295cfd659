/*
 * Detects a record by comparing the score with the values kept from the previous frame, then times
 * the banner with shownFor_.
 */
#include "court/NewBestBanner.h"

#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "presentation/SoundManager.h"

void NewBestBanner::Start() {
    if (banner) banner->SetActive(false);
    if (const auto* score = ScoreManager::Instance()) {
        lastScore_ = score->GetScore();
        lastBest_ = score->GetBestScore();
    }
}

void NewBestBanner::Update() {
    const auto* score = ScoreManager::Instance();
    if (!score) return;
    const int now = score->GetScore();
    // The previous frame's best is used because the stored best may rise together with the reset:
    // a run of 15 against 12 still counts. A run that only equals the best shows nothing.
    if (now == 0 && lastScore_ > 0 && lastScore_ > lastBest_ && GameSystem::IsClassicVersion() && banner) {
        banner->SetActive(true);
        shownFor_ = 0.0f;
        if (auto* sound = SoundManager::Instance()) sound->InappPurchaseSoundEvent();
    } else if (shownFor_ >= 0.0f) {
        shownFor_ += static_cast<float>(ctx().time().deltaTime);
        if (shownFor_ >= showTime) {
            shownFor_ = -1.0f;
            if (banner) banner->SetActive(false);
        }
    }
    lastScore_ = now;
    lastBest_ = score->GetBestScore();
}
