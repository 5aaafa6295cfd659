#include "engine/Preferences.h"

#include "engine/Log.h"
#include "engine/Trace.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const char* TypeName(int index) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[index];
}

// Writes all of `data` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename durable: the directory entry must reach the disk too.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A name next to `path` that no file has yet: "<path>.corrupt-<n>".
std::string FreeAsideName(const std::string& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = fmt::format("{}.corrupt-{}", path, n);
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

// A save killed between creating its temporary file and the rename leaves
// that file behind; the store never reads it, so it only takes space.
void RemoveLeftoverTemps(const fs::path& target) {
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".tmp-";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(fileEc)) fs::remove(it->path(), fileEc);
    }
}

}  // namespace

void Preferences::Open(const std::string& path) {
    values_.clear();
    path_ = path;
    dirty_ = false;
    if (path_.empty()) return;
    RemoveLeftoverTemps(path_);

    std::error_code ec;
    if (!fs::exists(path_, ec) && !ec) return;  // first run: an empty store

    std::string why;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    if (!in) {
        why = "cannot be read";
    } else {
        text << in.rdbuf();
        if (in.bad()) why = "cannot be read";
    }
    if (why.empty()) {
        const Json doc = Json::parse(text.str(), nullptr, false);
        if (doc.is_discarded()) {
            why = "is not valid JSON";
        } else if (!doc.is_object()) {
            why = "is not a JSON object";
        } else {
            for (const auto& [key, entry] : doc.items()) {
                if (!Decode(key, entry)) {
                    why = fmt::format("has a bad entry \"{}\"", key);
                    break;
                }
            }
        }
    }
    if (why.empty()) return;

    values_.clear();
    const std::string aside = FreeAsideName(path_);
    fs::rename(path_, aside, ec);
    if (ec)
        log_->Error(fmt::format("preferences: {} {}, and moving it aside failed ({}); starting empty", path_,
                                why, ec.message()));
    else
        log_->Error(fmt::format("preferences: {} {}; moved to {}, starting empty", path_, why, aside));
    // The next save writes a good file in its place.
    dirty_ = true;
}

bool Preferences::Decode(const std::string& key, const nlohmann::json& entry) {
    if (!entry.is_object()) return false;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return false;
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "int") {
        if (!value->is_number_integer()) return false;
        const auto v = value->get<long long>();
        if (v < INT_MIN || v > INT_MAX) return false;
        values_[key] = static_cast<int>(v);
    } else if (t == "float") {
        if (!value->is_number()) return false;
        values_[key] = value->get<float>();
    } else if (t == "string") {
        if (!value->is_string()) return false;
        values_[key] = value->get<std::string>();
    } else {
        return false;
    }
    return true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Preferences::Store(std::string_view key, Value value) {
    if (trace_->enabled()) {
        Trace::Json fields{{"key", std::string(key)}, {"type", TypeName(static_cast<int>(value.index()))}};
        std::visit([&](const auto& v) { fields["value"] = v; }, value);
        trace_->Emit("pref", std::move(fields));
    }
    const auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) { Store(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: such a value could never be read back.
    if (!std::isfinite(value)) {
        log_->Error(fmt::format("preferences: {} is not a finite number; not stored", key));
        return;
    }
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::string Preferences::Serialize() const {
    Json doc = Json::object();
    for (const auto& [key, value] : values_) {
        Json entry{{"type", TypeName(static_cast<int>(value.index()))}};
        std::visit([&](const auto& v) { entry["value"] = v; }, value);
        doc[key] = std::move(entry);
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool Preferences::Save() {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        if (trace_->enabled()) trace_->Emit("pref_save");
        return true;
    }
    const fs::path target(path_);
    const std::string temp = fmt::format("{}.tmp-{}", path_, ::getpid());
    const std::string data = Serialize();

    const char* step = nullptr;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "create";
    } else {
        if (!WriteAll(fd, data)) step = "write";
        else if (::fsync(fd) != 0) step = "fsync";
        if (::close(fd) != 0 && !step) step = "close";
        if (!step && ::rename(temp.c_str(), path_.c_str()) != 0) step = "rename";
    }
    if (step) {
        const int err = errno;
        ::unlink(temp.c_str());
        log_->Error(fmt::format("preferences: saving {} failed at {} ({}); the last saved file is kept", path_,
                                step, std::strerror(err)));
        return false;
    }
    // The file is in place; a folder that cannot be synced only weakens durability.
    if (!SyncFolder(target.parent_path()))
        log_->Error(fmt::format("preferences: syncing the folder of {} failed ({})", path_, std::strerror(errno)));
    dirty_ = false;
    if (trace_->enabled()) trace_->Emit("pref_save");
    return true;
}

std::string Preferences::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "swish" / "prefs.json").string();
}

}  // namespace engine
