/*
 * Joins a per-user file path from environment variables alone; the folders are neither created nor
 * checked.
 */
#include "engine/XdgPath.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string XdgPath(const char* variable, const char* underHome, const char* file) {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv(variable);
    fs::path base;
    // An unset, empty or relative value falls through to HOME.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = fs::path(home) / underHome;
    } else {
        return {};
    }
    return (base / "swish" / file).string();
}

}  // namespace engine
