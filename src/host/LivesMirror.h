#pragma once
// The game-side mirror of a host app's HP account, shared by the court's
// LifeManager and the ExceptScript framework's: one algorithm, two outbound
// hooks (spending one HP and crediting HP on the host app).
//
// The count, maximum and refill period are what the host app last reported
// (0 until then); spending only asks the host app and the count changes when
// hpNumSync answers. The one local prediction is the refill clock: Update(),
// while the count is below the maximum, measures the time to `refillTime` on
// the device clock (ctx().clock()), adds one HP when it falls due (at most
// one per frame) and refreshes the panel once a second. Every new refill
// time and count is written to the preference store under the keys the
// derived class names, and flushed. Main thread only.
#include "engine/Component.h"
#include "engine/GameLocal.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace quillfern::core {

class LivesMirror : public engine::Component {
public:
    // The preference keys a mirror writes (all integers).
    struct StoreKeys {
        std::string_view numLife, year, month, day, hour, minute, second;
    };

    // Set in the scene.
    engine::GameObject* countdownPanel = nullptr;  // shown while HP are below the maximum
    engine::Text* txNumLife = nullptr;
    engine::Text* txCountdown = nullptr;

    // The countdown as the panel shows it: minutes and seconds of the span,
    // two digits each ("02:59"); hours are dropped.
    static std::string FormatCountdown(double seconds);

protected:
    // `classWidePeriod` is the derived class's refill period, shared by all
    // its instances in a game and kept across scene loads; it outlives every mirror.
    LivesMirror(const StoreKeys& keys, const engine::GameLocal<double>* classWidePeriod)
        : keys_(keys), refillPeriod_(classWidePeriod) {}

    // The two outbound hooks: ask the host app to spend one HP (only called
    // while the count is at least 1) and to credit n HP.
    virtual void SpendOneHpOnHost() = 0;
    virtual void EarnHpOnHost(int n) = 0;

    // The shared operations, under the names each framework gives them.
    void UseOne();
    void Earn(int n) { EarnHpOnHost(n); }
    int NumHp() const { return numHp; }
    int MaxHp() const { return maxHp; }
    void SetMax(int n) { maxHp = n; }
    void SyncCount(int n);
    void SyncTime(int n);  // negative: no refill pending
    void SetPeriod(int n) { Period() = n; }
    void RefillOne();

    void Update() override;

private:
    void RefreshPanel();
    void StoreRefillTime();
    double Now() const;
    double& Period() const;  // this mirror's game's

    StoreKeys keys_;
    const engine::GameLocal<double>* refillPeriod_;  // seconds, class-wide
    int maxHp = 0;
    double refillCountdown = 0.0;  // seconds
    // Device epoch seconds; the earliest date (0001-01-01) until reported.
    static constexpr double kEarliestTime = -62135596800.0;
    double refillTime = kEarliestTime;
    int numHp = 0;
};

}  // namespace quillfern::core
