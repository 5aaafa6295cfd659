#pragma once
// One line of a scenario script, parsed. docs/scenario-format.md describes
// the JSON form of each; ScenarioRunner says when each takes effect.
#include "engine/Input.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <variant>

namespace app {

namespace action {

struct Wait { double seconds; };
struct Frames { long count; };
struct Host {
    std::string method;
    std::string arg;
    std::optional<std::string> to;  // unset: the game's host receiver
};
struct Press { engine::Vec2 at; };
struct Move { engine::Vec2 at; };
struct Release {};
struct Touch {
    engine::TouchPhase phase;
    engine::Vec2 at;
    int id;
};
struct Swipe {
    engine::Vec2 from;
    engine::Vec2 to;
    double seconds;
};
struct SwipeBall {
    float angleDegrees;  // 90 is straight up the screen
    float length;        // pixels
    double seconds;
    engine::Vec2 offset;
    double hold;
};
// Press on the newest ball, hold, drag by (dx, dy) pixels, release.
struct Flick {
    engine::Vec2 delta;
    double seconds;
    double hold;
};
struct Click { std::string object; };
struct Imgui { std::string label; };
struct DeviceClock { double seconds; };
struct Screenshot { std::string file; };

}  // namespace action

using ScenarioAction =
    std::variant<action::Wait, action::Frames, action::Host, action::Press, action::Move, action::Release,
                 action::Touch, action::Swipe, action::SwipeBall, action::Flick, action::Click, action::Imgui,
                 action::DeviceClock, action::Screenshot>;

struct ScenarioStep {
    int line;  // 1-based line of the script
    ScenarioAction action;
};

}  // namespace app
