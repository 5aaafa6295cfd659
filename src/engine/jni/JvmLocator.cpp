/*
 * Looks for libjvm.so with file-system checks: Find takes a home from JAVA_HOME or, when that is
 * unset or empty, from HomeOfJavac, and passes it to InHome. A JAVA_HOME without a JVM ends the
 * search with an error instead of going on to PATH.
 */
#include "engine/jni/JvmLocator.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace engine::jni {

namespace fs = std::filesystem;

std::optional<std::string> JvmLocator::InHome(const std::string& javaHome) {
    if (javaHome.empty()) return std::nullopt;
    for (const char* relative : {"lib/server/libjvm.so", "jre/lib/server/libjvm.so", "jre/lib/amd64/server/libjvm.so"}) {
        // With an error_code, a missing or unreadable path counts as not found instead of
        // throwing.
        std::error_code ec;
        const fs::path candidate = fs::path(javaHome) / relative;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> JvmLocator::HomeOfJavac(const std::string& pathVariable) {
    std::istringstream dirs(pathVariable);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::error_code ec;
        const fs::path javac = fs::path(dir) / "javac";
        if (!fs::is_regular_file(javac, ec)) continue;
        // Links must be resolved before going up two folders: /usr/bin/javac may lead to
        // /usr/lib/jvm/x/bin/javac, whose home is /usr/lib/jvm/x, while the link itself would give
        // /usr.
        const fs::path real = fs::canonical(javac, ec);
        if (ec) continue;
        return real.parent_path().parent_path().string();
    }
    return std::nullopt;
}

std::optional<std::string> JvmLocator::Find(std::string& error) {
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        if (auto found = InHome(home)) return found;
        error = std::string("JAVA_HOME=") + home + " holds no lib/server/libjvm.so";
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    const auto home = HomeOfJavac(path ? path : "");
    if (!home) {
        error = "no JDK found: set JAVA_HOME or put javac on PATH";
        return std::nullopt;
    }
    if (auto found = InHome(*home)) return found;
    error = "the JDK at " + *home + " (from javac on PATH) holds no lib/server/libjvm.so";
    return std::nullopt;
}

}  // namespace engine::jni
