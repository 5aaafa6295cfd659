#pragma once
// Turns one line of a scenario script into an action. A line is a JSON
// object naming exactly one action, plus only the extra keys that action
// takes ("arg" and "to" for host, "at" and "id" for touch).
#include "app/ScenarioAction.h"

#include <string>
#include <string_view>

namespace app {

class ScenarioLineParser {
public:
    // False with a one-line reason in `error` for a malformed line or an
    // unknown action.
    static bool Parse(std::string_view line, ScenarioAction& out, std::string& error);
};

}  // namespace app
