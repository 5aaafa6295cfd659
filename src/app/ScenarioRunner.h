#pragma once
// Plays a scenario script against a running engine. Game time passes only
// where a line says so: "wait" and "frames" run frames; "swipe", "swipe_ball"
// and "click" run the frames of their own gesture (a press frame, one frame
// per step, a release frame); every other line only queues something for the
// next frame. Each frame is one Engine::Frame at Engine::FixedFrameTime(), read
// anew each frame since the game may change its target frame rate.
//
// A frame or seconds limit, when given, ends the run as soon as it is reached,
// even inside a line; when the script ends first, frames run on up to it.
// The caller runs the scene's start-up (Engine::StartUp) first, so that line 1
// finds what the start-up made (the first ball); whatever has not started by
// then starts in the first frame.
// Main thread only; the engine must outlive the runner.
#include "app/ScenarioScript.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct ScenarioOptions {
    // Receiver of "host" lines that name no "to".
    std::string hostReceiver;
    std::optional<long> frameLimit;
    std::optional<double> secondsLimit;
    // Arms the immediate-mode button with this label for the next UI pass.
    std::function<void(const std::string& label)> pressImguiButton;
    // Whether frames are drawn, so "screenshot" lines can be honoured.
    bool drawing = false;
    // Runs one frame of dt seconds; the default is Engine::Frame. A window
    // runner puts its event pump and buffer swap around it.
    std::function<void(float dt)> runFrame;
};

class ScenarioRunner {
public:
    ScenarioRunner(engine::Engine& engine, ScenarioOptions options);

    // False when a line could not act on the running scene (no ball to swipe,
    // no such button); `error` names its line.
    bool Run(const ScenarioScript& script, ScriptError& error);

    long framesRun() const { return frames_; }
    double secondsRun() const { return elapsed_; }

private:
    // An empty text when the line acted, else why it could not.
    std::string Execute(const ScenarioAction& action);
    void Gesture(engine::Vec2 from, engine::Vec2 to, double seconds, double hold);
    // One frame, unless the limit has been reached; false then.
    bool Frame();
    void RunFrames(long count);
    void RunFor(double seconds);
    long FramesFor(double seconds) const;
    bool LimitReached() const;
    std::optional<engine::Vec2> NewestBallOnScreen(std::string& why) const;
    // The newest live ball named "BasketBall", else the newest tagged "Ball".
    std::optional<engine::Vec2> NewestArcadeBallOnScreen(std::string& why) const;
    std::optional<engine::Vec2> ButtonCentre(const std::string& name, std::string& why) const;

    engine::Engine* engine_;
    ScenarioOptions options_;
    long frames_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace app
