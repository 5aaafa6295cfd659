#pragma once
// The game's mirror of the host app's HP account (scene-wide singleton).
//
// The count, maximum and refill period are what the host app last reported
// (0 until then); a throw only asks the host app (UseOneLife) and the count
// changes when hpNumSync answers. The one local prediction is the refill
// clock: Update(), while the count is below the maximum, measures the time
// to `refillTime` on the device clock (ctx().clock()), adds one HP when it
// falls due (at most one per frame) and refreshes the panel once a second.
// Every new refill time and count is written to the preference store
// (PPKeys) and flushed. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <string>

namespace engine {
class Text;
}

namespace quillfern::core {

class LifeManager : public engine::Behaviour<LifeManager> {
public:
    static LifeManager* Instance() { return slot_.get(); }

    // Set in the scene.
    engine::GameObject* countdownPanel = nullptr;  // shown while HP are below the maximum
    engine::Text* txNumLife = nullptr;
    engine::Text* txCountdown = nullptr;

    // A throw: asks the host app to record a play that costs one HP, if any HP is left.
    void UseOneLife();
    // Asks the host app to credit n HP; no local change.
    void AddLife(int n);
    int GetNumLife() const { return numHp; }
    int GetMaxLives() const { return maxHp; }
    void SetMaxHp(int n) { maxHp = n; }

    // From the host messages hpNumSync, hpTimeSync (negative: none pending)
    // and setRefillPeriod (whole seconds).
    void HpNumSync(int n);
    void HpTimeSync(int n);
    void SetRefillPeriod(int n);

    // Adds one HP locally and moves the refill time on by one period.
    void RefillOneHp();

    // The countdown as the panel shows it: minutes and seconds of the span,
    // two digits each ("02:59"); hours are dropped.
    static std::string FormatCountdown(double seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshPanel();
    void StoreRefillTime();
    double Now() const;

    int maxHp = 0;
    // Shared by every LifeManager and kept across scene loads.
    static inline double refillPeriod = 0.0;  // seconds
    double refillCountdown = 0.0;             // seconds
    // Device epoch seconds; the earliest date (0001-01-01) until reported.
    static constexpr double kEarliestTime = -62135596800.0;
    double refillTime = kEarliestTime;
    int numHp = 0;

    static inline engine::SingletonSlot<LifeManager> slot_;
};

}  // namespace quillfern::core
