#pragma once
// Preference-store keys of the ExceptScript framework (all integers). The HP
// keys are the court's (PPKeys) texts, so both frameworks write the same
// entries; ISROOKIE, CURCOMBO and BESTSCORE are the court's keys and the
// framework does not use them; ENTRYUSED, TARGETENTRY and BESTRECORD are
// used by nothing.
#include <string_view>

namespace ExceptScript {

struct Keys {
    static constexpr std::string_view INT_NUM_LIFE = "NUMLIFE";
    static constexpr std::string_view INT_RECOVER_YEAR = "RECOVERYEAR";
    static constexpr std::string_view INT_RECOVER_MONTH = "RECOVERMONTH";
    static constexpr std::string_view INT_RECOVER_DAY = "RECOVERDAY";
    static constexpr std::string_view INT_RECOVER_HOUR = "RECOVERHOUR";
    static constexpr std::string_view INT_RECOVER_MINUTE = "RECOVERMINUTE";
    static constexpr std::string_view INT_RECOVER_SECOND = "RECOVERSECOND";
    static constexpr std::string_view INT_IS_ROOKIE = "ISROOKIE";
    static constexpr std::string_view INT_ENTRY_USED = "ENTRYUSED";
    static constexpr std::string_view INT_TARGET_ENTRY = "TARGETENTRY";
    static constexpr std::string_view INT_CURRENT_COMBO = "CURCOMBO";
    static constexpr std::string_view INT_BEST_RECORD = "BESTRECORD";
    static constexpr std::string_view INT_BEST_SCORE = "BESTSCORE";
};

}  // namespace ExceptScript
