#include "engine/Engine.h"

#include "engine/AudioBackend.h"
#include "engine/Camera.h"
#include "engine/HostMessageRouter.h"
#include "engine/ImmediateGui.h"
#include "engine/JavaInterop.h"
#include "engine/PhysicsWorld.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Physics ticks whose step fits within this much of the accumulator still run,
// so 0.02 s steps are not lost to rounding of the frame times.
constexpr double kStepTolerance = 1e-9;

}  // namespace

Engine::Engine(const EngineConfig& config)
    : random_(config.seed),
      prefs_(log_, trace_),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
    trace_.SetClock(&time_);
    log_.AddSink([this](std::string_view line) {
        if (trace_.enabled()) trace_.Emit("log", {{"text", std::string(line)}});
    });
    physics_ = std::make_unique<PhysicsWorld>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    host_ = std::make_unique<HostMessageRouter>(*this);
    // Headless by default: a virtual clock from the fixed headless time; a
    // window or library runner installs the real one.
    clock_ = MakeVirtualClock(FixedHeadlessEpoch());
    audio_ = std::make_unique<NullAudioBackend>();
    scene_ = std::make_unique<Scene>(*this);
    CurrentEngine::Created(*this, alive_);
}

Engine::~Engine() {
    CurrentEngine::Destroyed(*this);
    alive_.reset();
    // The scene goes first, while every service its components reach still
    // lives; its OnDestroy handlers find this game's singletons.
    CurrentEngine current(*this);
    scene_.reset();
    locals_.Clear();
}

void Engine::SetClock(std::unique_ptr<DeviceClock> clock) {
    if (clock) clock_ = std::move(clock);
}

void Engine::SetAudio(std::unique_ptr<AudioBackend> audio) {
    if (audio) audio_ = std::move(audio);
}

void Engine::SetRenderer(std::unique_ptr<RenderBackend> renderer) {
    renderer_ = std::move(renderer);
    drawsScene_ = !renderer_ || renderer_->drawsScene();
}

void Engine::SetJava(std::unique_ptr<JavaInterop> java) { java_ = std::move(java); }

float Engine::FixedFrameTime() const {
    const int rate = time_.targetFrameRate > 0 ? time_.targetFrameRate : 60;
    return 1.0f / static_cast<float>(rate);
}

void Engine::StartUp() {
    CurrentEngine current(*this);
    Scene& scene = *scene_;
    scene.SetInFrame(true);  // what start-up destroys goes at the end of the next frame, as in a frame
    scene.FlushAwake();
    scene.RunStarts();
    scene.SetInFrame(false);
}

void Engine::Frame(float dt) {
    CurrentEngine current(*this);
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // The device clock stands for the wall: a long frame (the app was in the
    // background, the machine stalled) counts in full there, so refills that
    // fell due meanwhile are caught up; only game time is capped.
    const double wallSeconds = dt;
    dt = std::min(dt, Time::kMaxFrameTime);
    Scene& scene = *scene_;
    scene.SetInFrame(true);

    // 1. time, input, pointer events of the user interface
    ++time_.frameCount;
    time_.time += static_cast<double>(dt);
    time_.deltaTime = dt;
    input_.BeginFrame();
    ui_->ProcessPointer();

    // 2. host messages
    host_->Deliver();

    // 3. lifecycle of newcomers, then the physics ticks
    scene.FlushAwake();
    scene.RunStarts();
    physicsAccumulator_ += static_cast<double>(dt);
    const double step = static_cast<double>(Time::kFixedStep);
    while (physicsAccumulator_ + kStepTolerance >= step) {
        physicsAccumulator_ -= step;
        time_.physicsTime += step;
        time_.deltaTime = Time::kFixedStep;
        scene.RunStarts();
        scene.RunFixedUpdate();
        physics_->Step(Time::kFixedStep);
        if (trace_.bodies()) {
            if (!collidersTraced_) physics_->TraceColliders();
            collidersTraced_ = true;
            physics_->TraceAwakeBodies();
        }
        physics_->DispatchEvents();
    }
    physicsAccumulator_ = std::max(physicsAccumulator_, 0.0);
    time_.deltaTime = dt;

    // 4. frame ticks
    scene.RunStarts();
    scene.RunUpdate();

    // 5. deferred routines
    scene.RunRoutines();

    // 6. end-of-frame destruction, camera trace
    scene.EndOfFrame();
    if (trace_.enabled()) TraceCameras(scene);

    // 7. immediate-mode UI and drawing
    if (gui_) scene.RunGui(*gui_);
    if (renderer_) renderer_->Render(*this);

    scene.SetInFrame(false);
    clock_->Advance(wallSeconds);
    log_.FlushIfDue();
}

void Engine::TraceCameras(const Scene& scene) {
    // The first camera of every active object, in the objects' order, from
    // the scene's few cameras rather than a look at each of its objects.
    tracedCameras_.clear();
    for (Camera* cam : scene.cameras()) {
        const GameObject& o = cam->gameObject();
        if (cam->enabled() && o.activeInHierarchy() && o.GetComponent<Camera>() == cam) tracedCameras_.push_back(cam);
    }
    std::sort(tracedCameras_.begin(), tracedCameras_.end(), [](const Camera* a, const Camera* b) {
        return Scene::CreatedBefore(a->gameObject(), b->gameObject());
    });
    for (Camera* cam : tracedCameras_) cam->TracePoseIfChanged();
}

void Engine::Shutdown() {
    prefs_.Save();
    prefs_.Flush();
    log_.Flush();
}

}  // namespace engine
