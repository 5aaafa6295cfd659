#pragma once
// One game inside a host app (the JNI library's SwishGame): a game session
// with the Java side as its host app, the picture it draws into, the input
// the host feeds it and the frames the host drives.
//
// The picture: none (frames and scripts only, no sound), an offscreen GL
// surface the host reads back with ReadPixels, or the game's own SDL window
// (its mouse and touch events come in with every frame). With a picture the
// game renders with the window's GL renderer and plays its sound through
// SDL_mixer (silent, with one warning, without an audio device).
//
// Threads: Create, every frame, script, surface and pixel call and the
// destructor run on one thread, the game's main thread, which also owns the
// GL context. inbox() is for the host's input threads: events posted there
// reach the next frame, in order. busy() is true while a frame or a script
// runs: a host method the game calls then runs inside it, and a Frame,
// RunScript or Finish from there would pull the scene from under the frame.
#include "app/AppOptions.h"
#include "engine/Assets.h"
#include "engine/InputInbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace app {
class GameSession;
class GlBackends;
class LogFile;
class WindowedGame;
}  // namespace app
namespace engine {
class DeferredAudio;
class Engine;
class ScriptedGui;
}  // namespace engine
namespace engine::gl {
class EglOffscreenContext;
class EglWindowContext;
}
namespace engine::sdl {
class SdlWindow;
}

namespace embed {

// View: the host's own window (an AWT Canvas's X window), drawn straight
// into through an EGL window surface, as Android's SurfaceView would be.
enum class Picture { None, Offscreen, Window, View };

// The host's window for Picture::View: the X display's name and window id.
struct HostView {
    std::string display;
    unsigned long window = 0;
};

class EmbeddedGame {
public:
    // Sizes a host may ask for, in pixels per side.
    static constexpr int kMaxSurfaceSide = 16384;

    // `width` x `height`: the offscreen surface or the window (screen
    // coordinates); ignored without a picture, where --screen decides.
    // `assetBytes`: the host's assets by name, before the asset folder (may
    // be null). With a --files folder the debug log also goes to swish.log
    // there. Null with a one-line reason when the game cannot start or draw.
    static std::unique_ptr<EmbeddedGame> Create(app::AppOptions options, Picture picture, int width, int height,
                                                std::shared_ptr<const engine::Assets::ByName> assetBytes,
                                                std::string& error, const HostView& view = {});
    ~EmbeddedGame();
    EmbeddedGame(const EmbeddedGame&) = delete;
    EmbeddedGame& operator=(const EmbeddedGame&) = delete;

    engine::Engine& engine();
    engine::InputInbox& inbox() { return inbox_; }
    // The game's main thread: the one that created it.
    std::thread::id owner() const { return owner_; }

    // One frame of `seconds`: the host's input that came in, the window's
    // events (with a window), the game, drawing. A time that is not a finite
    // number >= 0 (NaN, negative, infinite) runs as a frame of 0 s, with one
    // warning for the life of the game. While paused, a window's events are
    // still taken (its close and resizes count, touches and clicks are
    // dropped, an exposed window shows the last frame again) and nothing
    // else happens.
    void Frame(float seconds);
    bool busy() const { return busy_ > 0; }
    // The host app goes to the background: the preferences are saved at
    // once (the app may be killed there without another word) and Frame does
    // nothing until Resume. The device clock is not stopped: the first frame
    // after Resume reads it afresh (the real clock, or a --device-time clock
    // moved on by that frame's whole time), so HP refills that fell due in
    // the background are caught up. A second Pause, or Resume without one,
    // does nothing. Both are traced (app_pause, app_resume). Pointer input
    // does not live through the background: touches and clicks waiting for a
    // frame at Pause, and those sent while paused, are dropped; a finger or
    // button down at Pause is cancelled in the first frame after Resume (a
    // touch ends Canceled, as Android's ACTION_CANCEL), so no gesture goes on
    // or is replayed once the game is back.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }
    // Plays a scenario script, each of its frames as Frame; `afterFrame` runs
    // after every one. False with the reason in `error` when a line could not act.
    bool RunScript(const std::string& path, const std::function<void()>& afterFrame, std::string& error);
    // The host's view has a new size in pixels: the user interface lays
    // itself out again at the next frame; a window is resized to it.
    void SurfaceChanged(int width, int height);
    // The last frame drawn, as 0xAARRGGBB pixels row by row from the top-left
    // (alpha always 0xFF); false with the reason when there is no picture, no
    // frame drawn yet, or none since SurfaceChanged (the last one has the old
    // size; PictureSize already gives the new one).
    bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height, std::string& error);
    // The same straight into `argb`, which holds `capacity` pixels (the
    // host's own array): the driver gives the channels in this order and the
    // rows are swapped in place, so nothing is copied or converted on the
    // way. False with the reason also when `capacity` is too small for the
    // frame (whose size is then set); `argb` is written only by a read that
    // succeeds.
    bool ReadPixelsInto(std::uint32_t* argb, std::size_t capacity, int& width, int& height, std::string& error);
    // The size ReadPixels would give now (0 x 0 without a picture).
    void PictureSize(int& width, int& height) const;
    // The game's window was closed (or Escape pressed); the host decides.
    // While paused, asking takes the window's events first.
    bool closeRequested();
    // Saves the preferences: the clean end of a game.
    void Finish();

private:
    EmbeddedGame() = default;
    bool OpenPicture(app::AppOptions& options, Picture picture, int width, int height, const HostView& view,
                     std::string& error);
    // A View's surface follows the host's window by itself: a new size seen
    // there is taken as SurfaceChanged.
    void FollowViewSize();
    bool InstallPicture(std::string& error);

    engine::InputInbox inbox_;
    std::string hostReceiver_;  // of a script's "host" lines that name none
    bool paused_ = false;
    bool cancelGestures_ = false;  // at the first frame after Resume
    bool sizeChanged_ = false;     // by SurfaceChanged, until a frame is drawn at it
    bool warnedTime_ = false;
    bool warnedSwap_ = false;
    int busy_ = 0;
    std::thread::id owner_ = std::this_thread::get_id();
    // Declared in the order they are made; destroyed the other way round,
    // so the renderer goes while its GL context is still current. The
    // picture's parts exist only in a build with the window backend.
    bool hasPicture_ = false;
    int samples_ = 0;  // --msaa, 0: the renderer's choice
#if SWISH_HAVE_WINDOW
    std::unique_ptr<engine::gl::EglOffscreenContext> offscreen_;
    std::unique_ptr<engine::gl::EglWindowContext> view_;
    std::unique_ptr<engine::sdl::SdlWindow> window_;
#endif
    std::unique_ptr<app::LogFile> logFile_;                // outlives the session's log
    std::unique_ptr<engine::DeferredAudio> openingAudio_;  // until the engine takes it
    engine::DeferredAudio* audio_ = nullptr;               // then the engine's
    std::unique_ptr<app::GameSession> session_;
#if SWISH_HAVE_WINDOW
    std::unique_ptr<app::GlBackends> backends_;
    std::unique_ptr<app::WindowedGame> windowed_;
#endif
    std::unique_ptr<engine::ScriptedGui> gui_;
};

}  // namespace embed
