#pragma once
// The preference store: integers, floats and strings by key. A key holds one
// type; reading it as another type, or reading an absent key, gives the
// default. Writes stay in memory until Save().
//
// File-backed as JSON ({"KEY": {"type": "int", "value": 3}, ...}). Save is
// atomic: a temporary file in the same folder, fsync, rename, fsync of the
// folder; a failed save is reported and leaves the last good file untouched.
// A file that cannot be read or parsed is moved aside under a new name
// ("<file>.corrupt-<n>"), reported in one log line, and the store starts empty.
// Every write emits "pref", every save that had changes "pref_save".
// Non-finite floats are refused (JSON cannot hold them). Main thread only.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;
class Trace;

class Preferences {
public:
    Preferences(Log& log, Trace& trace) : log_(&log), trace_(&trace) {}

    // Loads from `path` (a missing file is an empty store) and saves there
    // from now on; removes temporary files a killed save left beside it. An empty path keeps the store in memory only.
    void Open(const std::string& path);
    const std::string& path() const { return path_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last save (or the file
    // was found corrupt); false, with a log line, on failure. Safe against a
    // crash at any point: the file holds either the old or the new store.
    bool Save();

    // The XDG default: $XDG_DATA_HOME/swish/prefs.json (~/.local/share/...).
    static std::string DefaultPath();

private:
    using Value = std::variant<int, float, std::string>;
    void Store(std::string_view key, Value value);
    // Adds one file entry; false when its shape or type is wrong.
    bool Decode(const std::string& key, const nlohmann::json& entry);
    std::string Serialize() const;

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool dirty_ = false;
    Log* log_;
    Trace* trace_;
};

}  // namespace engine
