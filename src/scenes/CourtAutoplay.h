#pragma once
// A robot player for the shooting court: it waits for the ball, swipes
// across it through the engine's pointer input exactly as a finger would
// (press on the ball's screen position, a quick drag, release), and follows
// the throw until the court has judged it. The calibration measurement, the
// session benchmark and the long-session tests drive the court with it.
//
// Following a throw it samples the ball's centre once a frame and notes
// where it passed down through the ring's height (linearly between frames),
// so a measurement can tell a fair goal from one scored beside the ring.
//
// It owns the frame loop while it works: every call runs engine.Frame with
// the headless frame time. It reads the court only through public
// operations and the debug log's "Goal" and "Miss" lines; it never changes
// the game's state, except that TopUpHp stands in for the host app granting
// a refill. Main thread only; the engine must outlive it.
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/RigidBody.h"
#include "scenes/SwipeHand.h"

#include <memory>

namespace engine {
class Engine;
}

namespace scenes {

class CourtAutoplay {
public:
    struct Throw {
        bool launched = false;  // the swipe was recognised and the ball flew
        bool judged = false;
        bool goal = false;
        int ballType = -1;
        float side = 0;         // the ball's x offset from the hoop's line
        double flightSeconds = 0;  // from the launch to the judgement
        // Where the ball's centre last passed down through the ring's
        // height before the judgement: its distance from the ring's axis,
        // or -1 when it never did. A goal is only fair when this lies
        // inside the ring's opening.
        float ringCrossing = -1;
    };

    // Straight up the screen, and the swipe about 17 degrees off vertical
    // whose side weight is 0.3 of its upward weight.
    static constexpr float kStraight = 90.0f;
    static constexpr float kOffVertical = 73.30076f;  // atan2(1, 0.3) in degrees
    static constexpr float kSwipeLength = 420.0f;     // pixels; a throw needs more than 175
    static constexpr int kSwipeFrames = 6;

    explicit CourtAutoplay(engine::Engine& engine);
    ~CourtAutoplay();
    CourtAutoplay(const CourtAutoplay&) = delete;
    CourtAutoplay& operator=(const CourtAutoplay&) = delete;

    // Runs frames until a ball waits with swipe input on; false if none
    // within `timeout` seconds of game time.
    bool WaitForBall(double timeout = 10.0);
    // Swipes across the waiting ball at `angleDegrees` (90 is straight up
    // the screen) and runs frames until the throw is judged or `timeout`
    // seconds have passed since the launch.
    Throw ThrowAt(float angleDegrees, double timeout = 10.0, SwipeHand hand = {});
    // The drag alone: press on the waiting ball, drag `length` pixels over
    // kSwipeFrames frames, release. True when the ball was launched.
    bool Swipe(float angleDegrees, float length = kSwipeLength, SwipeHand hand = {});
    // Runs frames until the throw launched by the last Swipe is judged, or
    // `timeout` seconds after its launch.
    Throw Follow(double timeout = 10.0);
    // The ball type of the waiting ball, -1 without one.
    int WaitingBallType() const;
    // Refills the emulated host's HP when it runs low, as the host app does
    // after a refill video; the game hears it as host messages.
    void TopUpHp();
    void Frame();

private:
    struct Outcomes;
    engine::Engine* engine_;
    std::shared_ptr<Outcomes> outcomes_;
    Throw pending_;           // the throw of the last Swipe
    engine::Handle<engine::RigidBody> ball_;  // its ball
    double launchedAt_ = -1;  // game time of its launch
    long goalsBefore_ = 0;
    long missesBefore_ = 0;
};

}  // namespace scenes
