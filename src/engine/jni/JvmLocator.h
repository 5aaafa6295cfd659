#pragma once
// Finds the JVM library of the installed JDK at run time, so the binary does
// not link against one JDK: $JAVA_HOME first, else the JDK that the `javac`
// on PATH belongs to (symbolic links followed, as Debian's alternatives use).
// Pure file-system look-ups; any thread.
#include <optional>
#include <string>

namespace engine::jni {

class JvmLocator {
public:
    // The path of libjvm.so, or empty with the reason in `error`.
    static std::optional<std::string> Find(std::string& error);
    // libjvm.so under one JDK home (lib/server, then the older jre/ layout).
    static std::optional<std::string> InHome(const std::string& javaHome);
    // The JDK home that a javac binary belongs to (its bin/ folder's parent).
    static std::optional<std::string> HomeOfJavac(const std::string& pathVariable);
};

}  // namespace engine::jni
