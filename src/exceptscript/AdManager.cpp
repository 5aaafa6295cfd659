/*
 * Each interstitial request becomes either a host call with a fresh countdown or, while timer_ is
 * positive or afterRewardedVideo is set, a ball placed by GameSystem.
 */
#include "exceptscript/AdManager.h"

#include "court/GameSystem.h"
#include "engine/Engine.h"
#include "exceptscript/JavaActivity.h"

namespace ExceptScript {

void AdManager::Awake() {
    if (slot_.RegisterUnique(this)) timer_ = 0;
}

void AdManager::showIntersitial() {
    if (timer_ > 0 || afterRewardedVideo) {
        if (GameSystem* game = GameSystem::Instance()) game->RespawnBall();
        else ctx().log().Error("ExceptScript AdManager: no GameSystem; no ball placed");
        return;
    }
    if (auto* bridge = JavaActivity::Instance()) bridge->showAdIfNecessary();
    StartRoutine(Countdown());
}

engine::Routine AdManager::Countdown() {
    timer_ = cooldown;
    // With a cooldown of 15, fifteen one-second waits bring timer_ down to 0.
    while (timer_ > 0) {
        co_await engine::WaitSeconds(1.0f);
        timer_ -= 1;
    }
    timer_ = 0;
}

}  // namespace ExceptScript
