#pragma once
// Flags that host messages set and game code reads, one set per game (see
// engine::GameLocal). All start false and live for the whole game session;
// each is written only through its setter, which assigns the flag and does
// nothing else. Main thread only.
//   IsPause             — gamePause, every ShowAdIfNecessary; cleared by gameResume
//   HasRewardedVideo    — setRewardedVideo / clearRewardedVideo
//   IsDoubleRewardPeroid— setDoubleReward / clearDoubleReward
//   ShouldAutoRefill    — setAutoRefill; no message clears it
#include "engine/GameLocal.h"
#include "hostflags/JavaConfig.h"

namespace quillfern::core {

class SystemState {
public:
    static bool IsPause() { return isPause_; }
    static bool HasRewardedVideo() { return hasRewardedVideo_; }
    static bool IsDoubleRewardPeroid() { return isDoubleRewardPeroid_; }
    static bool ShouldAutoRefill() { return shouldAutoRefill_; }
    // True exactly when the game runs without the host app (host emulator).
    static bool IsOrvaneStandAlone() { return !JavaConfig::EMBEDDED_IN_JAVA; }

    static void SetPause(bool on) { isPause_ = on; }
    static void SetRewardedVideo(bool on) { hasRewardedVideo_ = on; }
    static void SetDoubleReward(bool on) { isDoubleRewardPeroid_ = on; }
    static void SetAutoRefill(bool on) { shouldAutoRefill_ = on; }

private:
    static inline engine::GameLocal<bool> isPause_{false};
    static inline engine::GameLocal<bool> hasRewardedVideo_{false};
    static inline engine::GameLocal<bool> isDoubleRewardPeroid_{false};
    static inline engine::GameLocal<bool> shouldAutoRefill_{false};
};

}  // namespace quillfern::core
