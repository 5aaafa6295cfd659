/*
 * Finds goals and misses by comparing the score with the one seen a frame earlier, so nothing has
 * to report them here. Start takes the first reference score; Update then counts, runs the
 * call-out's timer and, where the scene is drawn, has Heat pass the streak to the ball. Emit
 * traces streak_ as it stands, so the count must be changed before the call.
 */
#include "court/GoalStreak.h"

#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "presentation/Localization.h"
#include "presentation/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

std::string GoalStreak::CalloutText(int streak, bool japanese) {
    return std::to_string(streak) + (japanese ? "連続ゴール！" : " in a row!");
}

float GoalStreak::HeatRate(int streak) {
    if (streak < kCalloutFrom) return 0.0f;
    // Streak 3 gives 70, streak 5 gives 130, and from 8 on it stays at 220.
    return 70.0f + 30.0f * static_cast<float>(std::min(streak, kHottest) - kCalloutFrom);
}

float GoalStreak::HeatSize(int streak) {
    // Clamped below as well, since Heat also asks during shorter streaks: 0 gives 0.11, 5 gives
    // 0.15, 10 gives 0.21.
    return 0.11f + 0.02f * static_cast<float>(std::clamp(streak, kCalloutFrom, kHottest) - kCalloutFrom);
}

void GoalStreak::Start() {
    if (txCallout) txCallout->gameObject().SetActive(false);
    // A score already standing must not count as a goal on the first Update.
    if (const auto* score = ScoreManager::Instance()) lastScore_ = score->GetScore();
}

void GoalStreak::Update() {
    const auto* score = ScoreManager::Instance();
    if (!score) return;
    const int now = score->GetScore();
    // A rise adds one to the streak, however many points it brought.
    if (now > lastScore_) {
        ++streak_;
        if (streak_ >= kCalloutFrom) {
            if (txCallout) {
                const Localization* language = Localization::Instance();
                txCallout->SetText(CalloutText(streak_, language && language->Language() == Localization::JP));
                txCallout->gameObject().SetActive(true);
            }
            shownFor_ = 0.0f;
            if (auto* sound = SoundManager::Instance()) sound->NormalScoreSoundEvent();
            Emit();
        }
    } else if (now == 0 && lastScore_ > 0) {
        if (streak_ >= kCalloutFrom) {
            // Zeroed first so that the trace carries count 0; a streak below 3 ends without an
            // event.
            streak_ = 0;
            Emit();
        }
        streak_ = 0;
    }
    lastScore_ = now;
    if (shownFor_ >= 0.0f) {
        shownFor_ += static_cast<float>(ctx().time().deltaTime);
        // A miss hides the call-out at once, even with time left.
        if (shownFor_ >= calloutTime || streak_ == 0) {
            shownFor_ = -1.0f;
            if (txCallout) txCallout->gameObject().SetActive(false);
        }
    }
    if (ctx().drawsScene()) Heat();  // the heat is particles: none are made where nothing is drawn
}

void GoalStreak::Heat() {
    const GameSystem* game = GameSystem::Instance();
    engine::GameObject* ball = game ? game->GetBall() : nullptr;
    if (!ball) return;
    for (engine::GameObject* child : ball->children()) {
        if (child->name() != kHeatName) continue;
        if (auto* heat = child->GetComponent<engine::ParticleSystem>()) {
            // Written on each drawn frame, so a newly placed ball picks up the current streak.
            heat->ratePerSecond = HeatRate(streak_);
            heat->size = HeatSize(streak_);
        }
    }
}

void GoalStreak::Emit() {
    engine::Trace& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("streak", {{"count", streak_}});
}
