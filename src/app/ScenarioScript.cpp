#include "app/ScenarioScript.h"

#include "app/ScenarioLineParser.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

std::string ScriptError::Describe(std::string_view source) const {
    if (line == 0) return fmt::format("{}: {}", source, message);
    return fmt::format("{}:{}: {}", source, line, message);
}

bool ScenarioScript::Parse(std::string_view text, ScenarioScript& out, ScriptError& error) {
    ScenarioScript parsed;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

        ScenarioAction action;
        std::string reason;
        if (!ScenarioLineParser::Parse(line, action, reason)) {
            error = {lineNumber, std::move(reason)};
            return false;
        }
        parsed.steps_.push_back({lineNumber, std::move(action)});
    }
    out = std::move(parsed);
    return true;
}

bool ScenarioScript::Load(const std::string& path, ScenarioScript& out, ScriptError& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = {0, "is a directory, not a script"};
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {0, "cannot read the script"};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = {0, "cannot read the script"};
        return false;
    }
    return Parse(text.str(), out, error);
}

}  // namespace app
