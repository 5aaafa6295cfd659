#include "app/WindowRunner.h"

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/LogFile.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"

#if SWISH_HAVE_WINDOW
#include "app/GlBackends.h"
#include "app/WindowedGame.h"
#include "engine/DeferredAudio.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/ShaderWarmer.h"
#include "engine/sdl/ImGuiImmediateGui.h"
#include "engine/sdl/SdlWindow.h"
#endif

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

namespace app {

#if !SWISH_HAVE_WINDOW

int WindowRunner::Run(const AppOptions&, std::ostream& err, WindowRunStats*, void (*)()) {
    err << "swish: this build has no window backend; run with --headless\n";
    return kExitRunFailed;
}

#else

namespace {

using Clock = std::chrono::steady_clock;

constexpr ScreenSize kDefaultWindow{540, 960};

// Real time, paced to the game's target frame rate.
void RunRealTime(engine::Engine& engine, WindowedGame& game, const AppOptions& options) {
    auto last = Clock::now();
    long frames = 0;
    double elapsed = 0;
    while (!game.quit() && !engine.trace().failed()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && elapsed >= *options.seconds) break;
        const auto now = Clock::now();
        const float dt = frames == 0 ? engine.FixedFrameTime() : std::chrono::duration<float>(now - last).count();
        last = now;
        game.Frame(dt);
        ++frames;
        elapsed += dt;
        const int target = engine.time().targetFrameRate;
        if (target > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / target));
    }
}

// A script stands in for a person's hands, so its frames keep the fixed
// frame time (the trace stays the same) and are held back to the real clock:
// a second of game time takes a second, and the sound device plays the mix a
// player hears. A frame drawn late is not made up for by rushing the next
// ones; the run just lags behind the clock from there.
class ScriptPace {
public:
    void After(float dt) {
        const auto now = Clock::now();
        if (!started_) {
            next_ = now;
            started_ = true;
        }
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        if (next_ < now) next_ = now;
        else std::this_thread::sleep_until(next_);
    }

private:
    bool started_ = false;
    Clock::time_point next_;
};

}  // namespace

int WindowRunner::Run(const AppOptions& options, std::ostream& err, WindowRunStats* stats, void (*warmed)()) {
    const auto started = Clock::now();
    ScenarioScript script;
    if (!GameSession::LoadScript(options, script, err)) return kExitUsage;

    // With a shader cache to fill, workers compile the first frame's shaders
    // on contexts of their own while the window and the scene are made.
    std::unique_ptr<engine::gl::ShaderWarmer> warmer;
    if (engine::gl::ShaderWarmer::SharedCacheOn()) {
        const int workers = engine::gl::ShaderWarmer::WorkersFor(engine::gl::ShaderWarmer::UsableCores());
        if (workers > 0)
            warmer = std::make_unique<engine::gl::ShaderWarmer>(options.render.api, options.render.samples, workers);
    }
    engine::sdl::WindowConfig config;
    const ScreenSize size = options.window.value_or(kDefaultWindow);
    config.width = size.width;
    config.height = size.height;
    config.fullscreen = options.fullscreen;
    config.vsync = !options.scriptPath;  // scripted runs keep their own pace (or none, --unpaced)
    config.api = options.render.api;
    std::string why;
    auto window = engine::sdl::SdlWindow::Open(config, why);
    if (!window) {
        err << "swish: " << why << '\n';
        return kExitRunFailed;
    }
    // The audio device opens on a worker while the scene, fonts and shaders
    // are made and the first frames drawn; the frames adopt it once it is open.
    auto audio = GlBackends::OpenAudioLater();
    engine::DeferredAudio* openingAudio = audio.get();

    AppOptions sized = options;
    window->DrawableSize(sized.screen.width, sized.screen.height);
    // The terminal gets warnings and errors; the whole debug log goes to the
    // trace and to the log file (outliving the session, whose log writes to it).
    LogFile logFile;
    // Without a place for it (no HOME) there is no file: the session's line
    // about the game's files says so.
    const std::string logPath = LogFile::PathFor(options);
    std::string logWhy;
    const bool logOpen = !logPath.empty() && logFile.Open(logPath, logWhy);
    auto routeLog = [&](engine::Engine& e) {
        if (logOpen) e.log().AddSink([&logFile](std::string_view line) { logFile.Write(line); });
        else if (!logPath.empty()) e.log().Warning("cannot write the log file " + logPath + ": " + logWhy);
        // The sound device goes in before the scene is built: the scene starts its music as it is
        // created, and the device that is still opening starts that music once it is adopted.
        e.SetAudio(std::move(audio));
    };
    auto session = GameSession::Start(sized, GameSession::DeviceClockFor(options, true), why, routeLog);
    if (!session) {
        err << "swish: " << why << '\n';
        return kExitUsage;
    }
    engine::Engine& engine = session->engine();

    auto windowed = WindowedGame::Install(engine, *window, openingAudio, options.render.samples, why);
    if (!windowed) {
        err << "swish: " << why << '\n';
        return kExitRunFailed;
    }
    WindowedGame& game = *windowed;
    game.SetScreenshots(options.screenshots);
    game.MeasureInto(stats, started);
    engine.StartUp();  // a script's line 1 sees the scene as its first frame will
    game.renderer().Warm(engine, warmer.get());
    // The first frame's programs are built (a scene rarely builds one
    // later): what the compiler keeps for the next compile (Mesa: 6.7 MB of
    // built-in functions) goes, and the frames of play that follow take the
    // heap it leaves.
    engine::gl::GlShader::ReleaseCompiler();
    if (warmed) warmed();
    bool finished = true;
    ScriptError error;
    if (options.scriptPath) {
        ScenarioOptions run;
        run.hostReceiver = options.game.hostReceiverName;
        run.frameLimit = options.frames;
        run.secondsLimit = options.seconds;
        run.drawing = true;
        ScriptPace pace;
        run.runFrame = [&game, &pace, unpaced = options.unpaced](float dt) {
            game.Frame(dt);
            if (!unpaced) pace.After(dt);
        };
        run.pressImguiButton = [&game](const std::string& label) { game.gui().Press(label); };
        ScenarioRunner runner(engine, std::move(run));
        finished = runner.Run(script, error);
    } else {
        RunRealTime(engine, game, options);
    }
    windowed.reset();  // GL objects go while the context is current
    return session->EndRun(finished, error, options.scriptPath.value_or("script"), err);
}

#endif

}  // namespace app
