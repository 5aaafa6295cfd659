#include "embed/EmbeddedGame.h"

#include "app/GameSession.h"
#include "app/GlBackends.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/WindowedGame.h"
#include "engine/DeferredAudio.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"

#include <nlohmann/json.hpp>

#include <cmath>

#if SWISH_HAVE_WINDOW
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/sdl/ImGuiImmediateGui.h"
#include "engine/sdl/SdlWindow.h"
#endif

namespace embed {

namespace {

void TraceSurface(engine::Engine& engine, const char* picture, int width, int height) {
    if (engine.trace().enabled())
        engine.trace().Emit("surface", {{"picture", picture}, {"width", width}, {"height", height}});
}

const char* NameOf(Picture picture) {
    switch (picture) {
        case Picture::Offscreen: return "offscreen";
        case Picture::Window: return "window";
        case Picture::None: break;
    }
    return "none";
}

}  // namespace

std::unique_ptr<EmbeddedGame> EmbeddedGame::Create(app::AppOptions options, Picture picture, int width,
                                                   int height, std::string& error) {
    if (picture != Picture::None &&
        (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)) {
        error = "a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels: each side must be 1 to " + std::to_string(kMaxSurfaceSide);
        return nullptr;
    }
    std::unique_ptr<EmbeddedGame> game(new EmbeddedGame());
    if (!game->OpenPicture(options, picture, width, height, error)) return nullptr;
    options.game.host = scenes::HostMode::Jvm;  // the Java side is the host app
    game->hostReceiver_ = options.game.hostReceiverName;
    // The host app's device: its real clock, unless the host asked for a fixed one.
    // The sound device goes in before the scene is built: the scene starts its music as it is made.
    EmbeddedGame* made = game.get();
    auto attachAudio = [made](engine::Engine& e) {
        made->audio_ = made->openingAudio_.get();
        e.SetAudio(std::move(made->openingAudio_));
    };
    game->session_ =
        app::GameSession::Start(options, app::GameSession::DeviceClockFor(options, true), error, attachAudio);
    if (!game->session_) return nullptr;
    if (!game->InstallPicture(error)) return nullptr;
    engine::Engine& engine = game->engine();
    if (picture != Picture::None) TraceSurface(engine, NameOf(picture), engine.screenWidth(), engine.screenHeight());
    return game;
}

#if SWISH_HAVE_WINDOW

bool EmbeddedGame::OpenPicture(app::AppOptions& options, Picture picture, int width, int height,
                               std::string& error) {
    if (picture == Picture::Offscreen) {
        offscreen_ = engine::gl::EglOffscreenContext::Open(error);
        if (!offscreen_) {
            error = "cannot draw offscreen: " + error;
            return false;
        }
        options.screen = {width, height};
    } else if (picture == Picture::Window) {
        engine::sdl::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;  // the host paces the frames
        window_ = engine::sdl::SdlWindow::Open(config, error);
        if (!window_) return false;
        window_->DrawableSize(options.screen.width, options.screen.height);
    }
    // The device opens while the scene is built; the first frames adopt it.
    if (picture != Picture::None) openingAudio_ = app::GlBackends::OpenAudioLater();
    return true;
}

bool EmbeddedGame::InstallPicture(std::string& error) {
    engine::Engine& engine = this->engine();
    if (window_) {
        windowed_ = app::WindowedGame::Install(engine, *window_, audio_, error);
        hasPicture_ = windowed_ != nullptr;
        return hasPicture_;
    }
    if (offscreen_) {
        backends_ = app::GlBackends::Install(engine, audio_, error);
        if (!backends_) {
            error = "cannot draw offscreen: " + error;
            return false;
        }
        backends_->renderer().SetPresent(false);
        hasPicture_ = true;
        engine.log().Write(std::string("drawing offscreen on EGL's ") + offscreen_->platform() + " platform");
    } else {
        engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    }
    gui_ = std::make_unique<engine::ScriptedGui>(engine);
    engine.SetGui(gui_.get());
    return true;
}

#else

bool EmbeddedGame::OpenPicture(app::AppOptions&, Picture picture, int, int, std::string& error) {
    if (picture == Picture::None) return true;
    error = "this build has no window backend to draw with";
    return false;
}

bool EmbeddedGame::InstallPicture(std::string&) {
    engine::Engine& engine = this->engine();
    engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    gui_ = std::make_unique<engine::ScriptedGui>(engine);
    engine.SetGui(gui_.get());
    return true;
}

#endif

EmbeddedGame::~EmbeddedGame() {
    if (session_) engine().SetGui(nullptr);  // the gui goes before the session
    gui_.reset();
#if SWISH_HAVE_WINDOW
    windowed_.reset();
    backends_.reset();
#endif
}

engine::Engine& EmbeddedGame::engine() { return session_->engine(); }

namespace {

// Counts a call that runs the game's frames or ends it, for as long as it runs.
class Busy {
public:
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& depth_;
};

}  // namespace

void EmbeddedGame::Pause() {
    if (paused_) return;
    paused_ = true;
    engine::Engine& engine = this->engine();
    if (engine.trace().enabled()) engine.trace().Emit("app_pause");
    // What the finger did before the app went away is not played after it
    // comes back: a swipe replayed then would throw the ball.
    inbox_.Discard();
    cancelGestures_ = true;
    // The app may be killed in the background without another word: the
    // saves are on disk before the host app goes on.
    engine.prefs().Save();
    engine.prefs().Flush();
}

void EmbeddedGame::Resume() {
    if (!paused_) return;
    paused_ = false;
    inbox_.Discard();  // sent while the game was away
    engine::Engine& engine = this->engine();
    if (engine.trace().enabled()) engine.trace().Emit("app_resume");
}

void EmbeddedGame::Frame(float seconds) {
    if (paused_) {
#if SWISH_HAVE_WINDOW
        if (windowed_) windowed_->PumpWhilePaused();
#endif
        return;
    }
    Busy busy(busy_);
    engine::Engine& engine = this->engine();
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        if (!warnedTime_)
            engine.log().Warning("frame: " + std::to_string(seconds) +
                                 " s is not a frame's time; a time that is not a number >= 0 runs as a frame of 0 s"
                                 " (said once)");
        warnedTime_ = true;
        seconds = 0.0f;
    }
    if (cancelGestures_) {
        engine.input().CancelGestures();
        cancelGestures_ = false;
    }
    inbox_.Deliver(engine.input(), engine.screenHeight(), engine.log());
    sizeChanged_ = false;
#if SWISH_HAVE_WINDOW
    if (windowed_) {
        windowed_->Frame(seconds);
        return;
    }
    if (backends_) backends_->PollAudio();
#endif
    engine.Frame(seconds);
}

bool EmbeddedGame::RunScript(const std::string& path, const std::function<void()>& afterFrame, std::string& error) {
    Busy busy(busy_);
    app::ScenarioScript script;
    app::ScriptError scriptError;
    if (!app::ScenarioScript::Load(path, script, scriptError)) {
        error = scriptError.Describe(path);
        return false;
    }
    engine::Engine& engine = this->engine();
    app::ScenarioOptions run;
    run.hostReceiver = hostReceiver_;
    if (gui_) {
        engine::ScriptedGui* gui = gui_.get();
        run.pressImguiButton = [gui](const std::string& label) { gui->Press(label); };
    }
#if SWISH_HAVE_WINDOW
    if (windowed_) {
        app::WindowedGame* windowed = windowed_.get();
        run.pressImguiButton = [windowed](const std::string& label) { windowed->gui().Press(label); };
    }
#endif
    run.drawing = hasPicture_;
    run.runFrame = [&](float dt) {
        Frame(dt);
        if (afterFrame) afterFrame();
    };
    app::ScenarioRunner runner(engine, std::move(run));
    const bool finished = runner.Run(script, scriptError);
    if (engine.trace().failed()) {  // the runner stopped on it
        error = engine.trace().error();
        return false;
    }
    if (!finished) {
        error = scriptError.Describe(path);
        return false;
    }
    return true;
}

void EmbeddedGame::SurfaceChanged(int width, int height) {
    engine::Engine& engine = this->engine();
    sizeChanged_ = true;
#if SWISH_HAVE_WINDOW
    if (window_) {
        window_->Resize(width, height);  // the window's next frame takes its new drawable size
        TraceSurface(engine, "window", width, height);
        return;
    }
#endif
    engine.SetScreenSize(width, height);
    TraceSurface(engine, hasPicture_ ? "offscreen" : "none", width, height);
}

void EmbeddedGame::PictureSize(int& width, int& height) const {
    width = height = 0;
    if (!hasPicture_) return;
    width = session_->engine().screenWidth();
    height = session_->engine().screenHeight();
}

bool EmbeddedGame::ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height, std::string& error) {
#if SWISH_HAVE_WINDOW
    engine::gl::GlRenderer* renderer = windowed_ ? &windowed_->renderer() : backends_ ? &backends_->renderer() : nullptr;
    if (!renderer) {
        error = "the game was created without a picture (create); use createOffscreen or createWithWindow";
        return false;
    }
    if (!renderer->ReadFrame(rgba_, width, height)) {
        error = "no frame drawn yet";
        return false;
    }
    // The last frame has the old size: read with the new one it would come out sheared.
    int wanted = 0, wantedHeight = 0;
    PictureSize(wanted, wantedHeight);
    if (sizeChanged_ || width != wanted || height != wantedHeight) {
        error = "no frame drawn at the new size yet (surfaceChanged); the next frame draws one";
        return false;
    }
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // GL's rows run bottom-up; a Java image's top-down.
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgba_.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint32_t* out = argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, row += 4)
            out[x] = 0xFF000000u | (std::uint32_t(row[0]) << 16) | (std::uint32_t(row[1]) << 8) | row[2];
    }
    return true;
#else
    (void)argb;
    (void)width;
    (void)height;
    error = "the game was created without a picture: this build has no window backend to draw with";
    return false;
#endif
}

bool EmbeddedGame::closeRequested() {
#if SWISH_HAVE_WINDOW
    if (windowed_ && paused_) windowed_->PumpWhilePaused();
    return windowed_ && windowed_->quit();
#else
    return false;
#endif
}

void EmbeddedGame::Finish() { session_->Finish(); }

}  // namespace embed
