#pragma once
// Runs swish.testhost.Embedder, a host app's life with the game as a shared
// library, in a java process of its own (killed after two minutes, exit code
// 124, so a run that never ends fails its test): "load LIBRARY" and then the
// given steps. Exit code and stderr.
#include "JvmTestSupport.h"

#include "app/SwishProcess.h"

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace jvmtest {

// What a java command line starts with so that it can load this build's game
// library: a sanitizer build's library needs the sanitizer runtime loaded first.
inline std::string LibraryPreload() {
#ifdef SWISH_ASAN_RUNTIME
    return "LD_PRELOAD=" + ShellQuote(SWISH_ASAN_RUNTIME) + " ";
#else
    return "";
#endif
}

// `prefix` goes before the command in the shell line (an env).
inline SwishResult Embed(const std::vector<std::string>& steps, const std::filesystem::path& scratch,
                         const std::string& classPath, const std::string& prefix = "") {
    std::string command = prefix + LibraryPreload();
    command += "timeout -k 5 120 " + ShellQuote(JavaLauncher()) + " -cp " + ShellQuote(classPath) +
               " swish.testhost.Embedder load " + ShellQuote(SWISH_JNI_GAME_LIBRARY);
    for (const auto& s : steps) command += " " + ShellQuote(s);
    return RunCommand(command, scratch / "embedder-stderr.txt");
}

// A create step ("create", "offscreen W H", "window W H") with the options
// that follow, counted as the Embedder wants them.
inline std::vector<std::string> CreateStep(std::vector<std::string> step, const std::vector<std::string>& options) {
    step.push_back(std::to_string(options.size()));
    step.insert(step.end(), options.begin(), options.end());
    return step;
}

// The host that announces nothing: a test sends the host's state itself
// (HostStartUp), for every game of the process alike.
inline std::string QuietHostClassPath() {
    return std::string(SWISH_JAVA_HOSTILE) + "/quiet:" + SWISH_JAVA_CLASSES + ":" + SWISH_JAVA_TESTHOST;
}

// What a host app sends at launch, as "send" steps.
inline std::vector<std::string> HostStartUp(int hp, int refillSeconds, const std::string& timeToRefill) {
    return {"send", "setMaxHp", "10",      "send", "setRefillPeriod", std::to_string(refillSeconds),
            "send", "hpNumSync", std::to_string(hp), "send", "hpTimeSync", timeToRefill,
            "send", "setGems",  "120",     "send", "setCountry", "US"};
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Two traces the same line for line, or the first line where they part.
inline void ExpectSameLines(const std::string& first, const std::string& second) {
    std::istringstream a(first), b(second);
    std::string lineA, lineB;
    for (int line = 1; std::getline(a, lineA); ++line) {
        ASSERT_TRUE(std::getline(b, lineB)) << "the second trace ends at line " << line;
        ASSERT_EQ(lineA, lineB) << "line " << line;
    }
    EXPECT_FALSE(std::getline(b, lineB)) << "the second trace goes on: " << lineB;
}

// A game's time in the background, from its trace: the frames of app_pause
// and app_resume (-1 without), the HP count last written before the pause
// (-1: none; on a loaded machine a refill due soon after start may fall
// before it), and the HP count's writes after the resume.
struct Background {
    long pausedAt = -1;
    long resumedAt = -1;
    int livesBeforePause = -1;
    std::vector<std::pair<long, int>> livesAfterResume;  // frame, NUMLIFE
};

inline Background ReadBackground(const std::vector<nlohmann::json>& events) {
    Background b;
    for (const auto& e : events) {
        const std::string ev = e.value("ev", "");
        if (ev == "app_pause") b.pausedAt = e.value("frame", 0L);
        if (ev == "app_resume") b.resumedAt = e.value("frame", 0L);
        if (ev != "pref" || e.value("key", "") != "NUMLIFE") continue;
        if (b.resumedAt >= 0) b.livesAfterResume.emplace_back(e.value("frame", 0L), e.value("value", 0));
        else if (b.pausedAt < 0) b.livesBeforePause = e.value("value", 0);
    }
    return b;
}

}  // namespace jvmtest
