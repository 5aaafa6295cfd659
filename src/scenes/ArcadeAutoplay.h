#pragma once
// A robot player for the arcade scene: it presses the menu's immediate-mode
// buttons by label, waits for the hanging ball, flicks it through the
// engine's pointer input exactly as a finger would (press on the ball's
// screen position, a drag of a few frames, release) and follows the throw
// until the director has judged it. The calibration, the benchmark and the
// session tests drive the arcade with it.
//
// It owns the frame loop while it works (Engine::Frame at the headless frame
// time) and installs its own scripted immediate-mode GUI for its lifetime.
// Main thread only; the engine must outlive it.
#include "engine/Handle.h"
#include "engine/Math.h"
#include "scenes/SwipeHand.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
class Random;
class GameObject;
class ScriptedGui;
}  // namespace engine

namespace scenes {

class ArcadeAutoplay {
public:
    struct Throw {
        bool launched = false;
        bool judged = false;
        bool goal = false;
        double flightSeconds = 0;
    };
    static constexpr int kDragFrames = 8;

    // One flick as a finger makes it: pressed `pressOffset` pixels from the
    // ball's centre on screen, moved by `delta` pixels in `frames` equal steps
    // (one a frame; the first shares the press frame when the hand says so),
    // and lifted in the frame after the last step.
    struct Gesture {
        engine::Vec2 delta{0, 0};
        engine::Vec2 pressOffset{0, 0};
        int frames = kDragFrames;
        SwipeHand hand{};
    };

    // A person's flick (docs/arcade.md): pressed anywhere within 60% of the
    // ball's radius on screen, dragged within ±5 degrees of the screen line
    // from the ball to the ring, over 2 to 12 frames (the first step in the
    // press frame for half of them), its length uniform in
    // [minLength, maxLength] in the flick's units. Draws from `random` only.
    static constexpr float kPressWithin = 0.6f;
    static constexpr float kAngleWithin = 5.0f;
    static constexpr int kFewestFrames = 2;
    static constexpr int kMostFrames = 12;
    Gesture PersonFlick(engine::Random& random, float minLength, float maxLength) const;

    explicit ArcadeAutoplay(engine::Engine& engine);
    ~ArcadeAutoplay();
    ArcadeAutoplay(const ArcadeAutoplay&) = delete;
    ArcadeAutoplay& operator=(const ArcadeAutoplay&) = delete;

    void Frame();
    void Frames(int n);
    // Presses the button with that label in the next UI pass, then runs two frames.
    void Press(const std::string& label);
    // "Start", "Play", "TaptoStart", then waits for the flick input.
    bool StartGame(double timeout = 5.0);
    // Runs frames until a ball hangs with the flick input on.
    bool WaitForBall(double timeout = 10.0);
    // The drag length, in the flick's units, of a drag of `pixels`.
    float LengthOf(float pixels) const;
    float PixelsFor(float length) const;
    // Flicks the hanging ball by (dx, dy) pixels with the mouse or a finger;
    // true when it was thrown.
    bool Flick(engine::Vec2 delta, SwipeHand hand = {});
    bool Flick(const Gesture& gesture);
    // Where the hanging ball and the ring's centre are on screen, and the
    // ball's radius there, in pixels.
    engine::Vec2 BallOnScreen() const;
    engine::Vec2 RingOnScreen() const;
    float BallRadiusOnScreen() const;
    // Follows the last thrown ball until it is judged or `timeout` seconds pass.
    Throw Follow(double timeout = 10.0);
    engine::GameObject* HangingBall() const;
    // The scripted GUI, to press a button in the very next pass.
    engine::ScriptedGui& gui() { return *gui_; }

private:
    engine::Engine* engine_;
    std::unique_ptr<engine::ScriptedGui> gui_;
    engine::Handle<engine::GameObject> thrown_;
    double thrownAt_ = 0;
};

}  // namespace scenes
