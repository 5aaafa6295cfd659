#pragma once
// The game in an SDL window: the window's backends installed in the engine
// (GlBackends, and Dear ImGui for immediate-mode buttons) and the work of
// one frame: the audio device adopted once open, the window's events into Input (and a resize into the screen
// size), the game, drawing, the swap, and the screenshots that fell due.
// Used by the window runner and by a Java host's createWithWindow. Only in
// a build with the window backend.
//
// Main thread, with the window's GL context current; the window outlives it.
// The destructor takes the gui and the renderer out of the engine.
#include "app/AppOptions.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DeferredAudio;
class Engine;
}  // namespace engine
namespace engine::gl {
class GlRenderer;
}
namespace engine::sdl {
class ImGuiImmediateGui;
class SdlEventPump;
class SdlWindow;
}  // namespace engine::sdl

namespace app {

class GlBackends;
struct WindowRunStats;

class WindowedGame {
public:
    using Clock = std::chrono::steady_clock;

    // `audio`: the engine's, from GlBackends::OpenAudioLater (or null);
    // `samples`: the renderer's samples per pixel (0: its choice). Null with
    // a one-line reason when the window's context cannot draw.
    static std::unique_ptr<WindowedGame> Install(engine::Engine& engine, engine::sdl::SdlWindow& window,
                                                 engine::DeferredAudio* audio, int samples, std::string& error);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Written after the first frame whose game time reaches their seconds.
    void SetScreenshots(std::vector<ScheduledScreenshot> shots) { shots_ = std::move(shots); }
    // Timings of every frame from now on; startup counts from `started`.
    void MeasureInto(WindowRunStats* stats, Clock::time_point started) { stats_ = stats; started_ = started; }

    // One frame of `dt` seconds.
    void Frame(float dt);
    // The game is paused and runs no frame, but the window still answers:
    // its events are taken (a close counts, a new size is the screen's at
    // the next frame, pointer events are dropped) and an exposed or resized
    // window shows the last frame again.
    void PumpWhilePaused();
    // The window was closed, or Escape pressed and the game did not use it as its back key.
    bool quit() const { return quit_; }
    engine::gl::GlRenderer& renderer();
    engine::sdl::ImGuiImmediateGui& gui() { return *gui_; }

private:
    WindowedGame(engine::Engine& engine, engine::sdl::SdlWindow& window);
    void TakeDueScreenshots();

    engine::Engine& engine_;
    engine::sdl::SdlWindow& window_;
    std::unique_ptr<GlBackends> backends_;
    std::unique_ptr<engine::sdl::ImGuiImmediateGui> gui_;
    std::unique_ptr<engine::sdl::SdlEventPump> pump_;
    std::vector<ScheduledScreenshot> shots_;
    WindowRunStats* stats_ = nullptr;
    Clock::time_point started_;
    Clock::time_point lastBegin_;
    bool quit_ = false;
    bool firstFrame_ = true;
};

}  // namespace app
