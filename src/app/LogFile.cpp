/*
 * Owns one stdio stream: Open swaps in a new one, Write and Flush use it or do nothing while it is
 * null, and the destructor closes it.
 */
#include "app/LogFile.h"

#include "app/AppOptions.h"
#include "engine/XdgPath.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

std::string LogFile::DefaultPath() { return engine::XdgPath("XDG_STATE_HOME", ".local/state", "swish.log"); }

std::string LogFile::PathFor(const AppOptions& options) {
    return options.filesDir.empty() ? DefaultPath() : (fs::path(options.filesDir) / "swish.log").string();
}

bool LogFile::Open(const std::string& path, std::string& why) {
    // Not read afterwards: a folder that could not be made shows up as the failure of fopen below.
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    // Closed only once the new file is open, so a failed Open leaves the earlier log in use.
    if (file_) std::fclose(file_);
    file_ = file;
    return true;
}

void LogFile::Write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

void LogFile::Flush() {
    if (file_) std::fflush(file_);
}

}  // namespace app
