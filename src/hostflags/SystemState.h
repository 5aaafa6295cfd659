#pragma once
// Process-wide flags that host messages set and game code reads. All start
// false and live for the whole game session (a new session in the same
// process starts them false again); each is written only through its
// setter, which assigns the flag and does nothing else. Main thread only.
//   IsPause             — gamePause, every ShowAdIfNecessary; cleared by gameResume
//   HasRewardedVideo    — setRewardedVideo / clearRewardedVideo
//   IsDoubleRewardPeroid— setDoubleReward / clearDoubleReward
//   ShouldAutoRefill    — setAutoRefill; no message clears it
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

    // Back to the state of a fresh process (all false). Called when a new
    // game session starts (scenes::GameStatics), never within one, and by
    // tests so that each starts as a new process would.
    static void Reset();

private:
    static inline bool isPause_ = false;
    static inline bool hasRewardedVideo_ = false;
    static inline bool isDoubleRewardPeroid_ = false;
    static inline bool shouldAutoRefill_ = false;
};

}  // namespace quillfern::core
