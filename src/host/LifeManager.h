#pragma once
// The game's mirror of the host app's HP account (scene-wide singleton), on
// the shared algorithm of LivesMirror: a throw asks the host app to record a
// play that costs one HP ("addGamePlayHP"), AddLife asks it to credit HP
// ("earnHP"); the count changes when hpNumSync answers. Writes PPKeys.
// Main thread only.
#include "engine/SingletonSlot.h"
#include "host/LivesMirror.h"

namespace quillfern::core {

class LifeManager : public engine::Behaviour<LifeManager, LivesMirror> {
public:
    LifeManager();

    static LifeManager* Instance() { return slot_.get(); }

    // A throw: asks the host app to record a play that costs one HP, if any HP is left.
    void UseOneLife() { UseOne(); }
    // Asks the host app to credit n HP; no local change.
    void AddLife(int n) { Earn(n); }
    int GetNumLife() const { return NumHp(); }
    int GetMaxLives() const { return MaxHp(); }
    void SetMaxHp(int n) { SetMax(n); }

    // From the host messages hpNumSync, hpTimeSync (negative: none pending)
    // and setRefillPeriod (whole seconds).
    void HpNumSync(int n) { SyncCount(n); }
    void HpTimeSync(int n) { SyncTime(n); }
    void SetRefillPeriod(int n) { SetPeriod(n); }

    // Adds one HP locally and moves the refill time on by one period.
    void RefillOneHp() { RefillOne(); }


protected:
    void Awake() override;
    void SpendOneHpOnHost() override;
    void EarnHpOnHost(int n) override;

private:
    // Shared by every LifeManager and kept across scene loads; each game has its own.
    static inline engine::GameLocal<double> refillPeriod{0.0};  // seconds

    static inline engine::SingletonSlot<LifeManager> slot_;
};

}  // namespace quillfern::core
