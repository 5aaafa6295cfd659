/*
 * Binds the shared LivesMirror algorithm to this game's preference keys, its class-wide refill
 * period and the HP calls of JavaActivity.
 */
#include "host/LifeManager.h"

#include "host/JavaActivity.h"
#include "host/PPKeys.h"

namespace quillfern::core {

// StoreKeys is filled by position, so the keys must keep its member order: count, then year down
// to second.
LifeManager::LifeManager()
    : Behaviour(StoreKeys{PPKeys::INT_NUM_LIFE, PPKeys::INT_RECOVER_YEAR, PPKeys::INT_RECOVER_MONTH,
                          PPKeys::INT_RECOVER_DAY, PPKeys::INT_RECOVER_HOUR, PPKeys::INT_RECOVER_MINUTE,
                          PPKeys::INT_RECOVER_SECOND},
                &refillPeriod) {}

void LifeManager::Awake() { slot_.RegisterUnique(this); }

void LifeManager::SpendOneHpOnHost() {
    // Without a bridge the request is dropped and the count stays unchanged.
    if (auto* bridge = JavaActivity::Instance()) bridge->AddGamePlayHp();
}

void LifeManager::EarnHpOnHost(int n) {
    if (auto* bridge = JavaActivity::Instance()) bridge->EarnHp(n);
}

}  // namespace quillfern::core
