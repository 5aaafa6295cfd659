/*
 * Ties the shared lives algorithm to this framework's store keys and refill period, and sends its
 * spend and earn requests through JavaActivity; without a bridge the request is dropped silently.
 */
#include "exceptscript/LifeManager.h"

#include "exceptscript/JavaActivity.h"
#include "exceptscript/Keys.h"

namespace ExceptScript {

// The base gets the address of the static period.
LifeManager::LifeManager()
    : Behaviour(StoreKeys{Keys::INT_NUM_LIFE, Keys::INT_RECOVER_YEAR, Keys::INT_RECOVER_MONTH, Keys::INT_RECOVER_DAY,
                          Keys::INT_RECOVER_HOUR, Keys::INT_RECOVER_MINUTE, Keys::INT_RECOVER_SECOND},
                &refillPeriod) {}

void LifeManager::Awake() { slot_.RegisterUnique(this); }

void LifeManager::SpendOneHpOnHost() {
    if (auto* bridge = JavaActivity::Instance()) bridge->useOneHp();
}

void LifeManager::EarnHpOnHost(int n) {
    if (auto* bridge = JavaActivity::Instance()) bridge->earnHp(n);
}

}  // namespace ExceptScript
