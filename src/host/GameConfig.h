#pragma once
// Constants of the host-side economy. The live maximum HP and refill period
// come from the host app (setMaxHp, setRefillPeriod); MAX_HP and
// HP_RECOVER_TIME are the host emulator's own account.
namespace quillfern::core {

struct GameConfig {
    static constexpr int AD_MINIMUM_INTERVAL = 4;  // seconds of interstitial cooldown
    static constexpr int MAX_HP = 10;
    static constexpr int HP_RECOVER_TIME = 180;    // seconds per emulated refill
};

}  // namespace quillfern::core
