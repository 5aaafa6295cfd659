#pragma once
// Game time. `time` is seconds since launch as at the start of the current
// frame; `deltaTime` the seconds between the previous frame and this one.
// During physics ticks `deltaTime` reads the fixed step.
namespace engine {

struct Time {
    static constexpr float kFixedStep = 0.02f;
    // Cap on one frame's time, so a stall does not replay a burst of physics.
    static constexpr float kMaxFrameTime = 0.25f;

    double time = 0.0;
    float deltaTime = 0.0f;
    float fixedDeltaTime = kFixedStep;
    long frameCount = 0;
    int targetFrameRate = 60;  // requested by the game; headless frame time is 1/target
    double physicsTime = 0.0;   // time of the last physics tick
};

}  // namespace engine
