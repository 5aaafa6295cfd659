#pragma once
// Questions asked of a parsed trace (one JSON object per line) by tests that
// run a scripted session and read what happened.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace trace_query {

using Json = nlohmann::json;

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
