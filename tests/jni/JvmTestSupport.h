#pragma once
// Shared pieces of the JVM tests: where the build put the Java classes, the
// java launcher of the installed JDK, and traces read back and reduced to
// what the game itself did.
#include "engine/jni/JvmLocator.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace jvmtest {

inline std::string ReferenceClassPath() { return std::string(SWISH_JAVA_CLASSES) + ":" + SWISH_JAVA_TESTHOST; }

// The hostile host first, so that it shadows the reference host of the same name.
inline std::string HostileClassPath(const std::string& name) {
    return std::string(SWISH_JAVA_HOSTILE) + "/" + name + ":" + SWISH_JAVA_CLASSES;
}

// The java launcher of the JDK the game would load its VM from.
inline std::string JavaLauncher() {
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) return std::string(home) + "/bin/java";
    const char* path = std::getenv("PATH");
    const auto home = engine::jni::JvmLocator::HomeOfJavac(path ? path : "");
    return home ? *home + "/bin/java" : "java";
}

inline std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// Log lines the stand-alone game writes in the host app's place (the host
// emulator's own lines and the bridge's lines for calls with no emulator
// counterpart); embedded, the host app would do that work instead.
inline bool SaidInTheHostsPlace(const std::string& text) {
    for (const char* prefix : {"showAdIfNecessary", "UseOneHp: ", "ShowRewardedVideo: ", "One game with HP",
                               "Earn HP: ", "FirebaseEvent: ", "Add game play", "Add game record: "})
        if (text.rfind(prefix, 0) == 0) return true;
    return text.size() >= 11 && text.compare(text.size() - 11, 11, "(in orvane)") == 0;
}

// The trace without its timing ("frame", "t") and without what was said in
// the host app's place: each event as compact JSON text.
inline std::vector<std::string> GameSide(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (auto event : events) {
        if (event.value("ev", "") == "log" && SaidInTheHostsPlace(event.value("text", ""))) continue;
        event.erase("frame");
        event.erase("t");
        out.push_back(event.dump());
    }
    return out;
}

// The game-side trace cut into streams that timing cannot reorder: one per
// event name and object (an object's texts, activations, creations ...), one
// per preference key, one per event name for the other events (log lines,
// host calls, host messages). Within a stream the order is kept; between streams it is timing.
inline std::map<std::string, std::vector<std::string>> GameSideStreams(const std::vector<nlohmann::json>& events) {
    std::map<std::string, std::vector<std::string>> streams;
    for (const auto& line : GameSide(events)) {
        const auto event = nlohmann::json::parse(line);
        std::string key = event.value("ev", "");
        if (event.contains("object") && event["object"].is_string()) key += ":" + event["object"].get<std::string>();
        if (event.contains("key") && event["key"].is_string()) key += ":" + event["key"].get<std::string>();
        streams[key].push_back(line);
    }
    return streams;
}

inline std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& events, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

}  // namespace jvmtest
