#pragma once
// How a headless run (--host jvm) keeps time with a Java host that answers
// from its own threads. A headless game runs its frames as fast as it can, on
// a virtual clock; a host on the real clock would answer late, after frames
// that had waited for the answer in play. So:
//   - a host that offers the lockstep hooks (engine::jni::HostLockstep) is
//     run in lockstep: its clock is made manual (the system property
//     "quillfern.host.clock", unless already given) and moves with the
//     frames, and each frame waits until the host has sent every answer due:
//     the same trace on every run, however loaded the machine;
//   - any other host gets frames paced to the real clock, one frame time per
//     frame, and the run says so in one warning line; with `unpaced` (the
//     --unpaced option) it gets no pacing and no line.
// Main thread only; the engine must outlive it.
#include <chrono>
#include <memory>

namespace engine {
class Engine;
}

namespace engine::jni {
class HostLockstep;
}

namespace app {

class HostPacing {
public:
    // Before the scene's start-up (the host is acquired there), with the Java
    // host installed. Null when the run needs no pacing: unpaced, or no Java
    // VM (it did not start, so no host can answer).
    static std::unique_ptr<HostPacing> Start(engine::Engine& engine, bool unpaced);
    ~HostPacing();

    // After each frame of `seconds`, and once with 0 after the start-up.
    void AfterFrame(float seconds);

private:
    HostPacing(engine::Engine& engine, bool unpaced);
    void FollowRealClock();

    engine::Engine& engine_;
    std::unique_ptr<engine::jni::HostLockstep> lockstep_;
    bool unpaced_;
    bool realClock_ = false;
    std::chrono::steady_clock::time_point due_;  // when the next frame may start
};

}  // namespace app
