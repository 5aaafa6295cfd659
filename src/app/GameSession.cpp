#include "app/GameSession.h"

#include "app/ExitCode.h"
#include "app/JavaHost.h"
#include "app/ScenarioScript.h"
#include "engine/CurrentEngine.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceWriter.h"
#include "scenes/SceneCatalog.h"

#include <ostream>

namespace app {

GameSession::GameSession(std::unique_ptr<engine::Engine> engine) : engine_(std::move(engine)) {}

// Defaulted here and not in the header, where Engine is only forward-declared: unique_ptr needs
// the complete type to delete it.
GameSession::~GameSession() = default;

std::unique_ptr<engine::DeviceClock> GameSession::DeviceClockFor(const AppOptions& options, bool realByDefault) {
    // Presence decides, not the value: a device time of 0 still gives a virtual clock.
    if (options.deviceTime) return engine::MakeVirtualClock(*options.deviceTime);
    if (realByDefault) return engine::MakeRealClock();
    return engine::MakeVirtualClock(engine::FixedHeadlessEpoch());
}

bool GameSession::LoadScript(const AppOptions& options, ScenarioScript& script, std::ostream& err) {
    if (!options.scriptPath) return true;
    ScriptError error;
    if (ScenarioScript::Load(*options.scriptPath, script, error)) return true;
    err << "swish: " << error.Describe(*options.scriptPath) << '\n';
    return false;
}

std::unique_ptr<GameSession> GameSession::Start(const AppOptions& options,
                                                std::unique_ptr<engine::DeviceClock> clock, std::string& error,
                                                const std::function<void(engine::Engine&)>& prepare) {
    const std::string sceneName =
        options.game.scene.empty() ? std::string(scenes::SceneCatalog::DefaultName()) : options.game.scene;
    const scenes::SceneBuilder* build = scenes::SceneCatalog::Find(sceneName);
    if (!build) {
        error = "no scene named \"" + sceneName + "\"";
        return nullptr;
    }

    engine::EngineConfig config;
    config.seed = options.seed;
    config.screenWidth = options.screen.width;
    config.screenHeight = options.screen.height;
    std::unique_ptr<GameSession> session(new GameSession(std::make_unique<engine::Engine>(config)));
    engine::Engine& engine = session->engine();
    // What the host and the scene's builders set up is this game's state.
    engine::CurrentEngine current(engine);
    // The terminal (or the host's stderr) gets warnings and errors; the trace,
    // a window run's log file and a Java host's log sink get every line.
    engine.log().SetEcho(options.verbose ? engine::Log::Echo::Everything : engine::Log::Echo::Problems);

    if (options.tracePath) {
        std::string why;
        if (!engine.trace().Open(*options.tracePath, why)) {
            error = "cannot write the trace " + *options.tracePath + ": " + why;
            return nullptr;
        }
        engine.trace().SetBodies(options.traceBodies);
    }
    if (!options.assetsDir.empty()) engine.assets().SetFolder(options.assetsDir);
    engine.assets().SetFontFile(options.fontFile);
    if (prepare) prepare(engine);
    engine.SetClock(std::move(clock));
    // Never the working folder in its place: an app process's is "/" or the app's install.
    if (options.prefsPath.empty())
        engine.log().Warning("no folder for the game's files (HOME and XDG_DATA_HOME are not set, and no --files "
                             "or --prefs): preferences last for this run only");
    // A save under a folder that does not exist yet (the XDG default on a
    // fresh machine) would fail; the folder is made once here.
    if (!options.prefsPath.empty()) engine::PreferenceWriter::MakeFolders(options.prefsPath);
    engine.prefs().Open(options.prefsPath);

    if (options.game.host == scenes::HostMode::Jvm && !JavaHost::Install(engine, options.game, error))
        return nullptr;

    (*build)(engine, options.game);
    return session;
}

void GameSession::Finish() { engine_->Shutdown(); }

int GameSession::EndRun(bool finished, const ScriptError& error, std::string_view script, std::ostream& err) {
    // A script that failed with the trace intact returns at once, without Finish, so this path
    // does not save the preferences. In all other cases Finish runs first and the trace is tested
    // afterwards, because shutting down can still make it fail.
    if (!finished && !engine_->trace().failed()) {
        err << "swish: " << error.Describe(script) << '\n';
        return kExitRunFailed;
    }
    Finish();
    if (engine_->trace().failed()) {  // before the end, or in the last save
        err << "swish: " << engine_->trace().error() << '\n';
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace app
