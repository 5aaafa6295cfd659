#pragma once
// The runtime every component reaches through Component::ctx(): the scene,
// time, random, log, trace, preferences, assets, physics, input, user
// interface, audio, host messages, the Java interop and the device clock.
//
// One main loop for every runner. Frame(dt) runs, in this order:
//   1. time advances (dt capped at Time::kMaxFrameTime); input and the
//      pointer's user-interface events;
//   2. host messages;
//   3. pending Awake and Start; physics ticks at the fixed step while the
//      accumulator allows, each: FixedUpdate, the Bullet step, the bodies'
//      trace events when asked for, contact and trigger events;
//   4. Start for newcomers, then frame ticks (Update);
//   5. deferred routines;
//   6. end-of-frame destruction, camera trace;
//   7. the immediate-mode UI pass and drawing.
// Headless runners call Frame with a fixed 1 / targetFrameRate.
// The clock advances at the start of a frame by that frame's (capped) dt, so
// frame N of a fixed-dt run reads time N * dt; the device clock advances by
// the uncapped dt after the frame (a real device clock ignores that and reads
// the system clock). A negative or non-finite dt counts as 0.
//
// Everything a game holds lives here, also what its code keeps in
// class-level variables (locals(): the singletons, host flags, per-game
// lists), so several engines run side by side in one process, on one thread
// or on several. StartUp, Frame and the destructor make this engine current
// on their thread while they run (see CurrentEngine).
#include "engine/Assets.h"
#include "engine/CurrentEngine.h"
#include "engine/DeviceClock.h"
#include "engine/GameLocals.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <memory>
#include <vector>

namespace engine {

class AudioBackend;
class Camera;
class HostMessageRouter;
class ImmediateGui;
class JavaInterop;
class PhysicsWorld;
class RenderBackend;
class Scene;
class UiSystem;

struct EngineConfig {
    std::uint64_t seed = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Preferences& prefs() { return prefs_; }
    Assets& assets() { return assets_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return input_; }
    UiSystem& ui() { return *ui_; }
    HostMessageRouter& host() { return *host_; }
    DeviceClock& clock() { return *clock_; }
    AudioBackend& audio() { return *audio_; }
    // The game's values of class-level variables (GameLocal, SingletonSlot).
    GameLocals& locals() { return locals_; }
    // Null unless a JVM backend was installed.
    JavaInterop* java() { return java_.get(); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }

    void SetClock(std::unique_ptr<DeviceClock> clock);
    void SetAudio(std::unique_ptr<AudioBackend> audio);
    void SetRenderer(std::unique_ptr<RenderBackend> renderer);
    void SetJava(std::unique_ptr<JavaInterop> java);
    void SetGui(ImmediateGui* gui) { gui_ = gui; }
    RenderBackend* renderer() { return renderer_.get(); }
    // Whether frames show the scene: not with a renderer that draws nothing
    // (headless, a host that takes no picture). What only shows (particles,
    // the court props' motion) is left out then.
    bool drawsScene() const { return drawsScene_; }

    // The scene's start-up outside a frame: Awake, then Start, of every
    // component still waiting for them, at game time 0 before the first
    // frame (or between frames). A runner that acts on the scene before its
    // first frame (a script's first line) calls it first; Frame does the same
    // for whatever comes later.
    void StartUp();
    // Runs one frame of `dt` seconds (see the order above).
    void Frame(float dt);
    // The frame time a headless run uses: 1 / targetFrameRate.
    float FixedFrameTime() const;

    // Saves the preferences and waits until they are on disk; called on a clean exit.
    void Shutdown();

private:
    void TraceCameras(const Scene& scene);

    std::shared_ptr<void> alive_ = std::make_shared<int>(0);  // expires first: see CurrentEngine
    GameLocals locals_;  // before the scene: its components reach them until the end
    Time time_;
    Random random_;
    Log log_;
    Trace trace_;
    Preferences prefs_;
    Assets assets_;
    Input input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<HostMessageRouter> host_;
    std::unique_ptr<DeviceClock> clock_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<RenderBackend> renderer_;
    bool drawsScene_ = true;
    std::unique_ptr<JavaInterop> java_;
    ImmediateGui* gui_ = nullptr;
    std::unique_ptr<Scene> scene_;  // last: destroyed first, while services live
    int screenWidth_;
    int screenHeight_;
    double physicsAccumulator_ = 0.0;
    std::vector<Camera*> tracedCameras_;  // scratch of TraceCameras
    bool collidersTraced_ = false;  // the first traced physics tick lists them
};

}  // namespace engine
