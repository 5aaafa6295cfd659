#pragma once
// What the preference store holds: one int, float or string per key.
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// "int", "float" or "string": the type's name in the file and in the trace.
inline const char* PreferenceTypeName(const PreferenceValue& value) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

// Longer strings are refused on write and dropped on read, so that whatever
// the store saves it can read back.
inline constexpr std::size_t kMaxPreferenceString = 1u << 20;

}  // namespace engine
