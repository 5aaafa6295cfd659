#pragma once
// The ExceptScript framework's HP mirror (scene-wide singleton): the court's
// lives algorithm (LivesMirror) under this framework's names, spending
// through ExceptScript::JavaActivity::useOneHp and crediting through earnHp,
// which does nothing in this build. Writes the Keys HP entries (the same
// store entries as the court's). Main thread only.
#include "engine/SingletonSlot.h"
#include "host/LivesMirror.h"

namespace ExceptScript {

class LifeManager : public engine::Behaviour<LifeManager, quillfern::core::LivesMirror> {
public:
    LifeManager();

    static LifeManager* Instance() { return slot_.get(); }

    // Asks the host to spend one HP when any is left; the count changes
    // when hpNumSync answers.
    void useOneLife() { UseOne(); }
    int getNumLife() const { return NumHp(); }
    void addLife(int n) { Earn(n); }
    void refillOneHp() { RefillOne(); }
    int getMaxLives() const { return MaxHp(); }
    void hpNumSync(int n) { SyncCount(n); }
    void hpTimeSync(int n) { SyncTime(n); }
    void setMaxHp(int n) { SetMax(n); }
    void setRefillPeriod(int n) { SetPeriod(n); }


protected:
    void Awake() override;
    void SpendOneHpOnHost() override;
    void EarnHpOnHost(int n) override;

private:
    // Shared by every ExceptScript::LifeManager and kept across scene loads; each game has its own.
    static inline engine::GameLocal<double> refillPeriod{0.0};  // seconds

    static inline engine::SingletonSlot<LifeManager> slot_;
};

}  // namespace ExceptScript
