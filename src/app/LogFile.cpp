#include "app/LogFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

std::string LogFile::DefaultPath() {
    // The XDG rules ignore a relative XDG_STATE_HOME.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    fs::path base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = fs::path(home) / ".local" / "state";
    } else {
        base = ".";
    }
    return (base / "swish" / "swish.log").string();
}

bool LogFile::Open(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    if (file_) std::fclose(file_);
    file_ = file;
    return true;
}

void LogFile::Write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

}  // namespace app
