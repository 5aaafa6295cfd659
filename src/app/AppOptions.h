#pragma once
// Everything the command line decides (see AppOptionsParser), checked
// before anything runs.
#include "engine/RenderOptions.h"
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
    // The game's own files: --files, where the host keeps an app's files
    // (Android's getFilesDir()); empty: the XDG folders.
    std::string filesDir;
    // --prefs, else <filesDir>/prefs.json, else Preferences::DefaultPath();
    // empty when there is no place for it (kept for this run only).
    std::string prefsPath;
    std::string assetsDir;  // --assets; empty: $SWISH_ASSETS or the build's
    std::string fontFile;   // --font: texts' font when fontconfig finds none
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
    // Runs with a picture (window or offscreen): --gl and --msaa.
    engine::RenderOptions render;
};

}  // namespace app
