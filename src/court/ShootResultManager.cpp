#include "court/ShootResultManager.h"

#include "court/GameSystem.h"
#include "court/ResultPanel.h"
#include "court/ScoreManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "host/GemManager.h"
#include "hostflags/SystemState.h"
#include "presentation/SoundManager.h"

#include <functional>
#include <string>

namespace {

constexpr int kGemsPerPoint = 10;
constexpr int kGemsPerPointDoubled = 20;

// The resume step of a judged shot: the advert manager runs `next` when it
// resumes, at once when no advert is due. Without an advert manager there is
// nothing to wait for, so the court goes on at once rather than stall.
void ResumeAfterAdvert(std::function<void()> next) {
    auto* ads = quillfern::core::AdManager::Instance();
    if (!ads) {
        next();
        return;
    }
    ads->ReplaceOnResumeCallback(std::move(next));
    ads->ShowInterstitial();
}

void PlaceBallAgain() {
    if (auto* game = GameSystem::Instance()) game->MakeBall();
}

}  // namespace

int ShootResultManager::GemReward(int point, bool doubleReward) {
    return point * (doubleReward ? kGemsPerPointDoubled : kGemsPerPoint);
}

void ShootResultManager::Awake() { slot_.RegisterUnique(this); }

void ShootResultManager::Goal(int point) {
    ctx().log().Write("Goal");
    const int gems = GemReward(point, quillfern::core::SystemState::IsDoubleRewardPeroid());
    if (txAdderPrefab) txAdder = engine::Handle<engine::GameObject>(&scene().Instantiate(*txAdderPrefab, entryPanelTransform));
    if (auto* gemManager = quillfern::core::GemManager::Instance()) gemManager->AskForGemFromServer(gems);
    if (engine::GameObject* adder = txAdder.get()) {
        if (auto* text = adder->GetComponentInChildren<engine::Text>(true)) text->SetText("+" + std::to_string(gems));
        scene().Destroy(adder, kAdderLifetime);
    }
    if (auto* sound = SoundManager::Instance()) sound->GoalSouneEvent();
    if (auto* score = ScoreManager::Instance()) score->AddScore(point);

    if (GameSystem::IsClassicVersion()) {
        engine::Handle<ShootResultManager> self(this);
        ResumeAfterAdvert([self] {
            if (auto* results = self.get()) results->RandomRespawnBall();
        });
    } else {
        PlaceBallAgain();
    }
}

void ShootResultManager::Miss() {
    ctx().log().Write("Miss");
    if (auto* sound = SoundManager::Instance()) sound->SessionOverSoundEvent();
    auto* score = ScoreManager::Instance();
    if (GameSystem::IsClassicVersion()) {
        // Bound to the controller of this moment, as the resume will find it.
        engine::Handle<GameSystem> game(GameSystem::Instance());
        ResumeAfterAdvert([game] {
            if (auto* g = game.get()) g->MakeBall();
        });
        if (score) score->ResetScore();
        return;
    }
    if (!score || score->GetScore() < 1) {
        PlaceBallAgain();
        return;
    }
    if (gameResultPanel) {
        gameResultPanel->Show();
        return;
    }
    // Without a panel the run cannot be shown; end it here so play goes on.
    ctx().log().Error("ShootResultManager: no result panel set; run ended without it");
    score->ResetScore();
    PlaceBallAgain();
}

void ShootResultManager::SetSpinnerBonus(int ratio) {
    if (gameResultPanel) gameResultPanel->SetBonusEntry(ratio);
}

void ShootResultManager::RandomRespawnBall() { StartRoutine(RespawnBallWithDelay(kRespawnDelay)); }

engine::Routine ShootResultManager::RespawnBallWithDelay(float delay) {
    co_await engine::WaitSeconds(delay);
    if (auto* game = GameSystem::Instance()) game->RespawnBall();
}
