#include "app/HeadlessRunner.h"

#include "app/ExitCode.h"
#include "app/JavaHost.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "scenes/SceneCatalog.h"

#include <filesystem>
#include <ostream>

namespace app {

namespace {

// A save under a folder that does not exist yet (the XDG default on a fresh
// machine) would fail; the folder is made once here.
void EnsureParentFolder(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
}

double DeviceClockStart(const AppOptions& options) {
    if (options.deviceTime) return *options.deviceTime;
    return engine::MakeRealClock()->NowSeconds();
}

}  // namespace

int HeadlessRunner::Run(const AppOptions& options, std::ostream& err) {
    ScenarioScript script;
    if (options.scriptPath) {
        ScriptError error;
        if (!ScenarioScript::Load(*options.scriptPath, script, error)) {
            err << "swish: " << error.Describe(*options.scriptPath) << '\n';
            return kExitUsage;
        }
    }
    const std::string sceneName =
        options.game.scene.empty() ? std::string(scenes::SceneCatalog::DefaultName()) : options.game.scene;
    const scenes::SceneBuilder* build = scenes::SceneCatalog::Find(sceneName);
    if (!build) {
        err << "swish: no scene named \"" << sceneName << "\"\n";
        return kExitUsage;
    }

    engine::EngineConfig config;
    config.seed = options.seed;
    config.screenWidth = options.screen.width;
    config.screenHeight = options.screen.height;
    engine::Engine engine(config);

    // The trace opens first so that it sees everything, the preference load included.
    if (options.tracePath) {
        std::string why;
        if (!engine.trace().Open(*options.tracePath, why)) {
            err << "swish: cannot write the trace " << *options.tracePath << ": " << why << '\n';
            return kExitUsage;
        }
    }
    engine.SetClock(engine::MakeVirtualClock(DeviceClockStart(options)));
    EnsureParentFolder(options.prefsPath);
    engine.prefs().Open(options.prefsPath);

    if (options.game.host == scenes::HostMode::Jvm) {
        std::string why;
        if (!JavaHost::Install(engine, options.game, why)) {
            err << "swish: " << why << '\n';
            return kExitUsage;
        }
    }

    ScenarioOptions run;
    run.hostReceiver = options.game.hostReceiverName;
    run.frameLimit = options.frames;
    run.secondsLimit = options.seconds;

    (*build)(engine, options.game);

    ScenarioRunner runner(engine, std::move(run));
    ScriptError error;
    if (!runner.Run(script, error)) {
        err << "swish: " << error.Describe(options.scriptPath.value_or("script")) << '\n';
        return kExitRunFailed;
    }
    engine.Shutdown();
    return kExitOk;
}

}  // namespace app
