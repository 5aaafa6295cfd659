#pragma once
// Preference-store keys of the HP mirror. All hold integers. The game writes
// them and never reads them back: at start it waits for the host app instead.
#include <string_view>

namespace quillfern::core {

struct PPKeys {
    static constexpr std::string_view INT_NUM_LIFE = "NUMLIFE";
    static constexpr std::string_view INT_RECOVER_YEAR = "RECOVERYEAR";
    static constexpr std::string_view INT_RECOVER_MONTH = "RECOVERMONTH";
    static constexpr std::string_view INT_RECOVER_DAY = "RECOVERDAY";
    static constexpr std::string_view INT_RECOVER_HOUR = "RECOVERHOUR";
    static constexpr std::string_view INT_RECOVER_MINUTE = "RECOVERMINUTE";
    static constexpr std::string_view INT_RECOVER_SECOND = "RECOVERSECOND";
    // Reserved names; nothing writes them.
    static constexpr std::string_view INT_CUR_DAY = "CURDAY";
    static constexpr std::string_view INT_CUR_MONTH = "CURRENTMONTH";
    static constexpr std::string_view INT_CUR_YEAR = "CURRENTYEAR";
};

}  // namespace quillfern::core
