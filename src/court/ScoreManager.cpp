#include "court/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "presentation/Localization.h"

#include <cstdio>

namespace {

constexpr const char* kBestScoreKey = "BESTSCORE";

}  // namespace

std::string ScoreManager::FormatScore(int score) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", score);
    return digits;
}

void ScoreManager::Awake() {
    slot_.RegisterUnique(this);
    LoadDataFromPlayerPref();
}

void ScoreManager::Start() {
    auto* localization = Localization::Instance();
    if (!localization) return;
    engine::Handle<ScoreManager> self(this);
    localizationCallback_ = localization->AddCallback([self] {
        if (auto* score = self.get()) score->LocalizationSetup();
    });
    // A language set before this first frame has already run the callbacks;
    // without this the best-score line would lack its prefix until the next
    // language change.
    if (localization->IsInitDone()) LocalizationSetup();
}

void ScoreManager::OnDestroy() {
    if (localizationCallback_ == 0) return;
    if (auto* localization = Localization::Instance()) localization->RemoveCallback(localizationCallback_);
    localizationCallback_ = 0;
}

void ScoreManager::LoadDataFromPlayerPref() {
    auto& prefs = ctx().prefs();
    if (!prefs.HasKey(kBestScoreKey)) prefs.SetInt(kBestScoreKey, 0);
    bestScore = prefs.GetInt(kBestScoreKey, 0);
    prefs.Save();
}

void ScoreManager::LocalizationSetup() {
    if (auto* localization = Localization::Instance())
        bestScoreRef = localization->Text(StringMapping::BestRecord);
    ShowBestScore();
    ShowScore();
}

void ScoreManager::AddScore(int amount) {
    curScore += amount;
    ShowScore();
}

void ScoreManager::ResetScore() {
    if (bestScore < curScore) {
        auto& prefs = ctx().prefs();
        prefs.SetInt(kBestScoreKey, curScore);
        bestScore = prefs.GetInt(kBestScoreKey, 0);
        prefs.Save();
        ShowBestScore();
    }
    curScore = 0;
    // A second miss within the second restarts the "MISS" display rather
    // than letting the first one's end cut it short.
    if (missRoutine_ != 0) StopRoutine(missRoutine_);
    missRoutine_ = StartRoutine(MissBall());
}

engine::Routine ScoreManager::MissBall() {
    if (txScoreOnBoard) txScoreOnBoard->SetText("MISS");
    co_await engine::WaitSeconds(kMissShowTime);
    missRoutine_ = 0;
    ShowScore();
}

void ScoreManager::ShowBestScore() {
    if (txBestScore) txBestScore->SetText(bestScoreRef + std::to_string(bestScore));
}

void ScoreManager::ShowScore() {
    if (txScoreOnBoard) txScoreOnBoard->SetText(FormatScore(curScore));
}
