#pragma once
// Everything the command line decides (see AppOptionsParser), checked
// before anything runs.
#include "scenes/GameSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct ScheduledScreenshot {
    double seconds = 0;  // game time
    std::string file;
};

struct AppOptions {
    bool headless = false;
    std::uint64_t seed = 0;
    ScreenSize screen{1080, 1920};
    std::string prefsPath;                  // Preferences::DefaultPath() unless --prefs
    std::optional<std::string> scriptPath;
    std::optional<std::string> tracePath;
    bool traceBodies = false;  // "collider" and "body" events in the trace
    std::optional<double> deviceTime;       // local epoch seconds of --device-time
    std::optional<long> frames;             // --frames N
    std::optional<double> seconds;          // --seconds S
    scenes::GameSettings game;
    bool verbose = false;                   // every debug-log line on the terminal, not only problems
    // No real-clock pacing: headless with --host jvm, for a host without the lockstep
    // hooks; in a window with --script, frames as fast as they draw.
    bool unpaced = false;

    // Window runs only (accepted and ignored headless).
    std::optional<ScreenSize> window;
    bool fullscreen = false;
    std::vector<ScheduledScreenshot> screenshots;
};

}  // namespace app
