/*
 * Sets all four of the game's flags back to false together.
 */
#include "hostflags/SystemState.h"

namespace quillfern::core {

void SystemState::Reset() {
    isPause_ = false;
    hasRewardedVideo_ = false;
    isDoubleRewardPeroid_ = false;
    shouldAutoRefill_ = false;
}

}  // namespace quillfern::core
