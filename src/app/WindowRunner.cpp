#include "app/WindowRunner.h"

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/LogFile.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/AudioBackend.h"
#include "engine/DeferredAudio.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#if SWISH_HAVE_WINDOW
#include "engine/gl/GlRenderer.h"
#include "engine/sdl/ImGuiImmediateGui.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfGlyphSource.h"
#include "presentation/PlanarReflection.h"
#include "presentation/SoundLibrary.h"
#endif

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

namespace app {

#if !SWISH_HAVE_WINDOW

int WindowRunner::Run(const AppOptions&, std::ostream& err, WindowRunStats*) {
    err << "swish: this build has no window backend; run with --headless\n";
    return kExitRunFailed;
}

#else

namespace {

using Clock = std::chrono::steady_clock;

constexpr ScreenSize kDefaultWindow{540, 960};

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The window, its backends and the per-frame work shared by scripted and
// real-time runs.
class WindowedGame {
public:
    WindowedGame(engine::Engine& engine, engine::sdl::SdlWindow& window, engine::gl::GlRenderer& renderer,
                 engine::sdl::ImGuiImmediateGui& gui, engine::DeferredAudio& audio, const AppOptions& options,
                 WindowRunStats* stats, Clock::time_point started)
        : engine_(engine), window_(window), renderer_(renderer), gui_(gui), audio_(audio),
          shots_(options.screenshots), stats_(stats), started_(started) {}

    // One frame of `dt` seconds: events, the game, drawing, the swap, due screenshots.
    void Frame(float dt) {
        const auto begin = Clock::now();
        audio_.Poll(engine_.log());
        int ww = 0, wh = 0, dw = 0, dh = 0;
        window_.WindowSize(ww, wh);
        window_.DrawableSize(dw, dh);
        const engine::sdl::PumpResult events = pump_.Pump(engine_.input(), ww, wh, dw, dh);
        if (events.quit) quit_ = true;
        if (events.resized || dw != engine_.screenWidth() || dh != engine_.screenHeight()) {
            window_.DrawableSize(dw, dh);
            engine_.SetScreenSize(dw, dh);
            gui_.SetScreenHeight(dh);
        }
        renderer_.SetWindowSize(dw, dh);
        gui_.BeginFrame();
        engine_.Frame(dt);
        // Escape quits unless the game used it as its back key.
        if (events.back && !engine_.input().backUsed()) quit_ = true;
        window_.Swap();
        TakeDueScreenshots();
        if (firstFrame_) {
            const double startup = SecondsSince(started_);
            if (stats_) stats_->startupSeconds = startup;
            // Written at once: the start-up benchmark waits for this line.
            engine_.log().Write(fmt::format("first frame on screen {:.0f} ms after the start", startup * 1e3));
            engine_.log().Flush();
        } else if (stats_) {
            stats_->frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        }
        firstFrame_ = false;
    }

    bool quit() const { return quit_; }

private:
    void TakeDueScreenshots() {
        for (auto it = shots_.begin(); it != shots_.end();) {
            if (engine_.time().time + 1e-6 >= it->seconds) {
                renderer_.Screenshot(it->file);
                it = shots_.erase(it);
            } else {
                ++it;
            }
        }
    }

    engine::Engine& engine_;
    engine::sdl::SdlWindow& window_;
    engine::gl::GlRenderer& renderer_;
    engine::sdl::ImGuiImmediateGui& gui_;
    engine::DeferredAudio& audio_;  // owned by the engine
    engine::sdl::SdlEventPump pump_;
    std::vector<ScheduledScreenshot> shots_;
    WindowRunStats* stats_;
    Clock::time_point started_;
    bool quit_ = false;
    bool firstFrame_ = true;
};

// Runs on the audio worker: the device, then the sounds synthesised ahead of
// their first play (the music loop starts with the first frame).
std::unique_ptr<engine::AudioBackend> OpenAudio(std::string& why) {
    auto audio = engine::sdl::SdlMixerAudio::Open(why);
    if (audio) {
        for (const auto& clip : {SoundLibrary::MenuMusic(), SoundLibrary::GameplayMusic(), SoundLibrary::Release(),
                                 SoundLibrary::Board(), SoundLibrary::Ring(), SoundLibrary::FloorBounce(),
                                 SoundLibrary::Goal()})
            clip->Samples();
    }
    return audio;
}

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

}  // namespace

int WindowRunner::Run(const AppOptions& options, std::ostream& err, WindowRunStats* stats) {
    const auto started = Clock::now();
    ScenarioScript script;
    if (options.scriptPath) {
        ScriptError error;
        if (!ScenarioScript::Load(*options.scriptPath, script, error)) {
            err << "swish: " << error.Describe(*options.scriptPath) << '\n';
            return kExitUsage;
        }
    }

    engine::sdl::WindowConfig config;
    const ScreenSize size = options.window.value_or(kDefaultWindow);
    config.width = size.width;
    config.height = size.height;
    config.fullscreen = options.fullscreen;
    config.vsync = !options.scriptPath;  // scripted runs go as fast as they can draw
    std::string why;
    auto window = engine::sdl::SdlWindow::Open(config, why);
    if (!window) {
        err << "swish: " << why << '\n';
        return kExitRunFailed;
    }
    // The audio device opens on a worker while the scene, fonts and shaders
    // are made and the first frames drawn; the frames adopt it once it is open.
    // ImGui's set-up would write an SDL hint meanwhile, which the worker reads:
    // set it now, so that the set-up changes nothing.
    engine::sdl::ImGuiImmediateGui::SetHintsAhead();
    auto audio = std::make_unique<engine::DeferredAudio>(OpenAudio);
    engine::DeferredAudio& openingAudio = *audio;

    AppOptions sized = options;
    window->DrawableSize(sized.screen.width, sized.screen.height);
    // The terminal gets warnings and errors; the whole debug log goes to the
    // trace and to the log file (outliving the session, whose log writes to it).
    LogFile logFile;
    const std::string logPath = LogFile::DefaultPath();
    std::string logWhy;
    const bool logOpen = logFile.Open(logPath, logWhy);
    auto routeLog = [&](engine::Engine& e) {
        e.log().SetEcho(options.verbose ? engine::Log::Echo::Everything : engine::Log::Echo::Problems);
        if (logOpen) e.log().AddSink([&logFile](std::string_view line) { logFile.Write(line); });
        else e.log().Warning("cannot write the log file " + logPath + ": " + logWhy);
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

    engine::sdl::TtfGlyphSource glyphs([&engine](std::string_view line) { engine.log().Warning(line); });
    auto renderer = std::make_unique<engine::gl::GlRenderer>(glyphs);
    if (!renderer->Init(why)) {
        err << "swish: cannot draw in this window: " << why << '\n';
        return kExitRunFailed;
    }
    engine::gl::GlRenderer& gl = *renderer;
    gl.SetReflectionTest([](const engine::GameObject& o) {
        const auto* mirror = o.GetComponent<PlanarReflection>();
        return mirror && mirror->isActiveAndEnabled();
    });
    engine::sdl::ImGuiImmediateGui gui(window->handle(), window->context(), sized.screen.height,
                                       glyphs.files().empty() ? std::string() : glyphs.files().front());
    gl.SetOverlay([&gui] { gui.Draw(); });
    engine.SetRenderer(std::move(renderer));
    engine.SetGui(&gui);

    WindowedGame game(engine, *window, gl, gui, openingAudio, options, stats, started);
    engine.StartUp();  // a script's line 1 sees the scene as its first frame will
    gl.Warm(engine);
    bool finished = true;
    ScriptError error;
    if (options.scriptPath) {
        ScenarioOptions run;
        run.hostReceiver = options.game.hostReceiverName;
        run.frameLimit = options.frames;
        run.secondsLimit = options.seconds;
        run.drawing = true;
        run.runFrame = [&game](float dt) { game.Frame(dt); };
        run.pressImguiButton = [&gui](const std::string& label) { gui.Press(label); };
        ScenarioRunner runner(engine, std::move(run));
        finished = runner.Run(script, error);
    } else {
        RunRealTime(engine, game, options);
    }
    engine.SetGui(nullptr);
    engine.SetRenderer(nullptr);  // GL objects go while the context is current
    if (engine.trace().failed()) {
        session->Finish();
        err << "swish: " << engine.trace().error() << '\n';
        return kExitUsage;
    }
    if (!finished) {
        err << "swish: " << error.Describe(options.scriptPath.value_or("script")) << '\n';
        return kExitRunFailed;
    }
    session->Finish();
    if (engine.trace().failed()) {
        err << "swish: " << engine.trace().error() << '\n';
        return kExitUsage;
    }
    return kExitOk;
}

#endif

}  // namespace app
