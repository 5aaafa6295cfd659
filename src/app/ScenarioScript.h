#pragma once
// A scenario script: JSON Lines, one action per line (docs/scenario-format.md).
// The whole text is parsed before anything runs, so a bad line stops a run
// before its first frame. Blank lines are skipped; line numbers count them.
#include "app/ScenarioAction.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptError {
    int line = 0;  // 1-based; 0 when the file itself could not be read
    std::string message;

    // "SOURCE:LINE: message", or "SOURCE: message" for line 0.
    std::string Describe(std::string_view source) const;
};

class ScenarioScript {
public:
    // False on the first bad line, described in `error`; `out` is then unchanged.
    static bool Parse(std::string_view text, ScenarioScript& out, ScriptError& error);
    static bool Load(const std::string& path, ScenarioScript& out, ScriptError& error);

    const std::vector<ScenarioStep>& steps() const { return steps_; }

private:
    std::vector<ScenarioStep> steps_;
};

}  // namespace app
