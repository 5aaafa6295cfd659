/*
 * Runs the game inside a host app that supplies the frames, the input and the surface size. Create
 * opens the picture first, starts the session with the size found there, and only then installs a
 * renderer and gui on the session's engine. From then on Frame is the one path that advances the
 * game, for the host and for RunScript alike: it delivers the queued input and steps the engine,
 * unless Pause has stopped it. Size changes reach the engine either at once or with the next
 * frame, and the pixel readers refuse a frame drawn before such a change.
 */
#include "embed/EmbeddedGame.h"

#include "app/GameSession.h"
#include "app/GlBackends.h"
#include "app/LogFile.h"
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
#include "engine/gl/EglWindowContext.h"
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
        case Picture::View: return "view";
        case Picture::None: break;
    }
    return "none";
}

}  // namespace

// The order is fixed: OpenPicture writes the real size into this function's own copy of options,
// the session starts from it, and InstallPicture needs the session's engine. A failed step returns
// null, and the half-built game is destroyed with its unique_ptr.
std::unique_ptr<EmbeddedGame> EmbeddedGame::Create(app::AppOptions options, Picture picture, int width,
                                                   int height,
                                                   std::shared_ptr<const engine::Assets::ByName> assetBytes,
                                                   std::string& error, const HostView& view) {
    // A view's size is its window's.
    if (picture != Picture::None && picture != Picture::View &&
        (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)) {
        // Both ends of the range are allowed: 1 x 1 passes, 0 x 600 does not. Picture::None skips
        // the check because its width and height are not used.
        error = "a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels: each side must be 1 to " + std::to_string(kMaxSurfaceSide);
        return nullptr;
    }
    std::unique_ptr<EmbeddedGame> game(new EmbeddedGame());
    if (!game->OpenPicture(options, picture, width, height, view, error)) return nullptr;
    options.game.host = scenes::HostMode::Jvm;  // the Java side is the host app
    game->hostReceiver_ = options.game.hostReceiverName;
    // The host app's device: its real clock, unless the host asked for a fixed one.
    // The sound device goes in before the scene is built: the scene starts its music as it is made.
    EmbeddedGame* made = game.get();
    // Valid only during Create, since it refers to the local options and assetBytes. It must run
    // once: the asset pointer is moved out, and a second run would pass on an empty one.
    auto prepare = [made, &options, &assetBytes](engine::Engine& e) {
        e.assets().SetBytes(std::move(assetBytes));
        if (!options.filesDir.empty()) {
            const std::string path = app::LogFile::PathFor(options);
            std::string why;
            made->logFile_ = std::make_unique<app::LogFile>();
            if (made->logFile_->Open(path, why)) {
                app::LogFile* file = made->logFile_.get();
                // The sink holds a plain pointer, so logFile_ has to live until the engine has
                // written its last line.
                e.log().AddSink([file](std::string_view line) { file->Write(line); });
            } else {
                e.log().Warning("cannot write the log file " + path + ": " + why);
            }
        }
        // The plain pointer is taken before the move, which leaves openingAudio_ empty;
        // InstallPicture still needs it to connect the device.
        made->audio_ = made->openingAudio_.get();
        e.SetAudio(std::move(made->openingAudio_));
    };
    game->session_ =
        app::GameSession::Start(options, app::GameSession::DeviceClockFor(options, true), error, prepare);
    if (!game->session_) return nullptr;
    if (!game->InstallPicture(error)) return nullptr;
    engine::Engine& engine = game->engine();
    if (picture != Picture::None) TraceSurface(engine, NameOf(picture), engine.screenWidth(), engine.screenHeight());
    return game;
}

#if SWISH_HAVE_WINDOW

// Opens the surface and stores its size in options.screen. No engine exists yet, so a failure can
// be told only through error.
bool EmbeddedGame::OpenPicture(app::AppOptions& options, Picture picture, int width, int height,
                               const HostView& view, std::string& error) {
    samples_ = options.render.samples;
    if (picture == Picture::View) {
        view_ = engine::gl::EglWindowContext::Open(options.render.api, view.display, view.window, error);
        if (!view_) {
            // The right side is built before the assignment, so the opener's own reason is kept
            // behind the prefix.
            error = "cannot draw into the host's view: " + error;
            return false;
        }
        view_->Size(options.screen.width, options.screen.height);
        if (options.screen.width < 1 || options.screen.height < 1) {
            error = "the host's view has no size yet (" + std::to_string(options.screen.width) + " x " +
                    std::to_string(options.screen.height) + "): create the game once it is laid out";
            return false;
        }
    } else if (picture == Picture::Offscreen) {
        offscreen_ = engine::gl::EglOffscreenContext::Open(options.render.api, error);
        if (!offscreen_) {
            error = "cannot draw offscreen: " + error;
            return false;
        }
        // Nothing to measure here: the requested size, already checked by Create, is the picture's
        // size.
        options.screen = {width, height};
    } else if (picture == Picture::Window) {
        engine::sdl::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;  // the host paces the frames
        config.api = options.render.api;
        window_ = engine::sdl::SdlWindow::Open(config, error);
        if (!window_) return false;
        // The drawable is asked for its pixels because it can differ from the window's size on a
        // high-density display: 800 x 600 at scale 2 is 1600 x 1200.
        window_->DrawableSize(options.screen.width, options.screen.height);
    }
    // The device opens while the scene is built; the first frames adopt it.
    if (picture != Picture::None) openingAudio_ = app::GlBackends::OpenAudioLater();
    return true;
}

// Gives the engine its renderer and gui. The window branch returns early and leaves gui_ empty,
// because the windowed game has a gui of its own; the other pictures, and none at all, share the
// ScriptedGui at the end.
bool EmbeddedGame::InstallPicture(std::string& error) {
    engine::Engine& engine = this->engine();
    if (window_) {
        windowed_ = app::WindowedGame::Install(engine, *window_, audio_, samples_, error);
        hasPicture_ = windowed_ != nullptr;
        return hasPicture_;
    }
    if (offscreen_ || view_) {
        backends_ = app::GlBackends::Install(engine, audio_, samples_, error);
        if (!backends_) {
            error = (view_ ? "cannot draw into the host's view: " : "cannot draw offscreen: ") + error;
            return false;
        }
        // Into the host's window each frame; offscreen, only read back.
        backends_->renderer().SetPresent(view_ != nullptr);
        hasPicture_ = true;
        if (view_)
            engine.log().Write(std::string("drawing into the host's view through EGL's X11 platform (") +
                               engine::NameOf(view_->api()) + ")");
        else
            engine.log().Write(std::string("drawing offscreen on EGL's ") + offscreen_->platform() + " platform (" +
                               engine::NameOf(offscreen_->api()) + ")");
    } else {
        engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    }
    gui_ = std::make_unique<engine::ScriptedGui>(engine);
    // The engine gets a plain pointer while gui_ keeps ownership, which is why the destructor
    // detaches it first.
    engine.SetGui(gui_.get());
    return true;
}

#else

// Only Picture::None succeeds in this build, so for the others Create gives up before a session is
// started. The screen size in the options stays as the caller set it.
bool EmbeddedGame::OpenPicture(app::AppOptions&, Picture picture, int, int, const HostView&, std::string& error) {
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
    // session_ is null when Create failed before or while starting it, and engine() would then
    // dereference null.
    if (session_) engine().SetGui(nullptr);  // the gui goes before the session
    gui_.reset();
#if SWISH_HAVE_WINDOW
    // Reset here by hand because members are destroyed only after this body: the session and the
    // window or EGL context are still alive while the renderers go.
    windowed_.reset();
    backends_.reset();
#endif
}

// Needs session_, so it cannot be used until Start has returned; the prepare step in Create is
// handed the engine as an argument instead.
engine::Engine& EmbeddedGame::engine() { return session_->engine(); }

namespace {

// Counts a call that runs the game's frames or ends it, for as long as it runs.
class Busy {
public:
    // A depth and not a flag, because calls nest: RunScript makes it 1, each Frame it runs makes
    // it 2, and it is back at 0 only when the outermost call ends.
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    // A copy would count down a second time for a single count up.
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
    // Discard drops only input not yet delivered. Gestures the engine already knows are cancelled
    // by the first Frame after Resume, since Frame returns early while paused.
    cancelGestures_ = true;
    // The app may be killed in the background without another word: the
    // saves are on disk before the host app goes on.
    engine.prefs().Save();
    engine.prefs().Flush();
    if (logFile_) logFile_->Flush();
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
        // The window's events are still handled while paused, but no game time passes and the
        // inbox is left alone.
        if (windowed_) windowed_->PumpWhilePaused();
#endif
        return;
    }
    Busy busy(busy_);
    engine::Engine& engine = this->engine();
    // Infinity, not-a-number and -0.5 all become 0 s: the frame still runs and delivers its input,
    // but the bad time does not reach the engine.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        if (!warnedTime_)
            engine.log().Warning("frame: " + std::to_string(seconds) +
                                 " s is not a frame's time; a time that is not a number >= 0 runs as a frame of 0 s"
                                 " (said once)");
        warnedTime_ = true;
        seconds = 0.0f;
    }
    if (cancelGestures_) {
        // Comes before the inbox is delivered, so that touches arriving with this frame are not
        // cancelled along with the old ones.
        engine.input().CancelGestures();
        cancelGestures_ = false;
    }
#if SWISH_HAVE_WINDOW
    // Also before the inbox, because Deliver works with the screen height and needs the new one.
    if (view_) FollowViewSize();
#endif
    inbox_.Deliver(engine.input(), engine.screenHeight(), engine.log());
    // This frame is drawn at the current size, so ReadPixelsInto may accept it afterwards.
    sizeChanged_ = false;
#if SWISH_HAVE_WINDOW
    if (windowed_) {
        // The windowed game takes over the frame here; without the return, engine.Frame below
        // would be called as well.
        windowed_->Frame(seconds);
        return;
    }
    if (backends_) backends_->PollAudio();
#endif
    engine.Frame(seconds);
#if SWISH_HAVE_WINDOW
    // Swap stands before warnedSwap_ in the condition, so frames go on being presented after the
    // warning has been given.
    if (view_ && !view_->Swap() && !warnedSwap_) {
        engine.log().Warning("the host's view refused a frame (eglSwapBuffers); is its window gone? (said once)");
        warnedSwap_ = true;
    }
#endif
}

void EmbeddedGame::FollowViewSize() {
#if SWISH_HAVE_WINDOW
    int width = 0, height = 0;
    view_->Size(width, height);
    engine::Engine& engine = this->engine();
    // A size below 1 keeps the last good one, and an unchanged size returns too, so the trace gets
    // a line only for a real change.
    if (width < 1 || height < 1 || (width == engine.screenWidth() && height == engine.screenHeight())) return;
    engine.SetScreenSize(width, height);
    TraceSurface(engine, "view", width, height);
#endif
}

// Plays a script through the same Frame the host calls, so input, pausing and size changes behave
// alike. It returns false with error set when the script cannot be loaded, the trace fails or the
// run does not finish.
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
        // A windowed game has no gui_, so only one of the two assignments is made.
        run.pressImguiButton = [windowed](const std::string& label) { windowed->gui().Press(label); };
    }
#endif
    run.drawing = hasPicture_;
    // Captures by reference, which holds because the runner finishes before this function returns.
    run.runFrame = [&](float dt) {
        Frame(dt);
        if (afterFrame) afterFrame();
    };
    app::ScenarioRunner runner(engine, std::move(run));
    const bool finished = runner.Run(script, scriptError);
    // Checked before finished: a failed trace also ends the run, and its own error names the cause
    // better than the script's.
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
    // Stays set until the next Frame that is not paused, even if the new size equals the old one.
    sizeChanged_ = true;
#if SWISH_HAVE_WINDOW
    if (window_) {
        window_->Resize(width, height);  // the window's next frame takes its new drawable size
        TraceSurface(engine, "window", width, height);
        return;
    }
#endif
#if SWISH_HAVE_WINDOW
    // The window surface is the size: the next frame takes it from there
    // (the X server may not have the new size yet).
    if (view_) return;
#endif
    engine.SetScreenSize(width, height);
    TraceSurface(engine, hasPicture_ ? "offscreen" : "none", width, height);
}

// Gives the engine's current size, which can already differ from the last frame drawn, or 0 x 0
// without a picture.
void EmbeddedGame::PictureSize(int& width, int& height) const {
    width = height = 0;
    if (!hasPicture_) return;
    width = session_->engine().screenWidth();
    height = session_->engine().screenHeight();
}

bool EmbeddedGame::ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height, std::string& error) {
    PictureSize(width, height);
    // Both sides are widened before multiplying, so the product is not computed in int. Without a
    // picture the buffer is empty and the call below reports why.
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return ReadPixelsInto(argb.data(), argb.size(), width, height, error);
}

bool EmbeddedGame::ReadPixelsInto(std::uint32_t* argb, std::size_t capacity, int& width, int& height,
                                  std::string& error) {
#if SWISH_HAVE_WINDOW
    engine::gl::GlRenderer* renderer = windowed_ ? &windowed_->renderer() : backends_ ? &backends_->renderer() : nullptr;
    if (!renderer) {
        error = "the game was created without a picture (create); use createOffscreen or createWithWindow";
        return false;
    }
    // From here width and height hold the drawn frame's size, also when a later check fails, so
    // the caller can see how much room is needed.
    if (!renderer->FrameSize(width, height)) {
        error = "no frame drawn yet";
        return false;
    }
    // The last frame has the old size: read with the new one it would come out sheared.
    int wanted = 0, wantedHeight = 0;
    PictureSize(wanted, wantedHeight);
    // Comparing sizes is not enough: right after SurfaceChanged on a window, the old frame and the
    // engine still agree on, say, 800 x 600, and only the flag shows that a resize is pending.
    if (sizeChanged_ || width != wanted || height != wantedHeight) {
        error = "no frame drawn at the new size yet (surfaceChanged); the next frame draws one";
        return false;
    }
    // The capacity counts pixels, not bytes: 800 x 600 needs 480000.
    if (!renderer->ReadFrameArgb(argb, capacity, width, height)) {
        error = "the frame is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
                std::to_string(capacity) + " given";
        return false;
    }
    return true;
#else
    (void)argb;
    (void)capacity;
    (void)width;
    (void)height;
    error = "the game was created without a picture: this build has no window backend to draw with";
    return false;
#endif
}

bool EmbeddedGame::closeRequested() {
#if SWISH_HAVE_WINDOW
    // While paused the host may have stopped calling Frame, so the window's events are handled
    // here; otherwise a request to close would go unnoticed.
    if (windowed_ && paused_) windowed_->PumpWhilePaused();
    return windowed_ && windowed_->quit();
#else
    return false;
#endif
}

// session_ itself is kept, so engine() stays usable until the destructor runs.
void EmbeddedGame::Finish() { session_->Finish(); }

}  // namespace embed
