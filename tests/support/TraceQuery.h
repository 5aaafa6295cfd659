#pragma once
// Questions asked of a parsed trace (one JSON object per line) by tests that
// run a scripted session and read what happened.
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace trace_query {

using Json = nlohmann::json;

// A trace's text as its events, one a line; blank lines are skipped and a
// line that is not JSON stands as a discarded value, which no query matches.
inline std::vector<Json> Parse(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(Json::parse(line, nullptr, false));
    return out;
}

// Every event named `ev` that also matches `pred`, in trace order.
inline std::vector<Json> Find(const std::vector<Json>& events, const std::string& ev,
                              const std::function<bool(const Json&)>& pred = {}) {
    std::vector<Json> out;
    for (const auto& e : events)
        if (e.is_object() && e.value("ev", "") == ev && (!pred || pred(e))) out.push_back(e);
    return out;
}

// Events named `ev` whose `field` holds `value`.
inline std::vector<Json> FindWhere(const std::vector<Json>& events, const std::string& ev, const std::string& field,
                                   const std::string& value) {
    return Find(events, ev, [&](const Json& e) { return e.value(field, "") == value; });
}

inline long FrameOf(const Json& e) { return e.value("frame", -1L); }
inline double TimeOf(const Json& e) { return e.value("t", -1.0); }

}  // namespace trace_query
