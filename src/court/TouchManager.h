#pragma once
// Turns one pointer (the primary mouse button, or the first touch) into
// throws (scene-wide singleton). A drag becomes a throw when it is longer
// than 175 pixels from the press point, has lasted under 1 second, its last
// 14 frame steps point upward (between 30 and 150 degrees), and the pointer
// has been over the ball (a raycast from the main camera whose first hit is
// tagged "Ball") in any of its frames. The press point is the position of
// the press event itself (Input::mouseDownPosition, Touch::pressPosition),
// not where the pointer got to by the end of the press frame. The throw goes to
// GameSystem::OnShoot as (dx, dy, 0) in pixels; one drag yields at most one.
//
// `enabled` is the input's own switch, driven by the court (on while a ball
// waits, off while one is brought in or flies); while it is off the state is
// frozen and presses and releases are not seen. It is independent of the
// component's platform switch.
//
// A drag that starts over the ball and is still held when the time limit
// runs out can no longer become a throw: it counts once in rejectedSwipes()
// and is traced as "swipe_rejected", so the ball can show it (a wobble).
//
// Ticks: Start fills the decision frames; Update reads the pointer. The
// decision frames are fixed storage: a frame tick allocates nothing apart
// from the debug line of a recognised throw. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

#include <array>

class TouchManager : public engine::Behaviour<TouchManager> {
public:
    static constexpr int dfSampleNumber = 15;
    static constexpr float lengthThreshold = 175.0f;  // pixels, strictly more
    static constexpr float timeThreshold = 1.0f;      // seconds, strictly less

    static TouchManager* Instance() { return instance.get(); }

    engine::Vec2 SwipeDelta() const { return swipeDelta; }
    void setEnable(bool _b) { enabled = _b; }
    bool isEnabled() const { return enabled; }
    // Drags begun over the ball that ran out of time, since the start.
    int rejectedSwipes() const { return rejectedSwipes_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void resetDesicionFrame(engine::Vec2 origin);
    void updateDesicionFrame(engine::Vec2 currentPosition);
    bool isValidSwipe() const;
    bool isKickOnBall() const;
    // The ball test of one pair of pointer places: the mouse ray first, the
    // first touch's ray only when the mouse ray hits nothing.
    bool PointerOnBall(engine::Vec2 mouse, engine::Vec2 touch) const;
    void resetToZero();

    static inline engine::SingletonSlot<TouchManager> instance;

    engine::Vec2 startTouch{0, 0};
    engine::Vec2 swipeDelta{0, 0};
    engine::Vec2 decisionDir{0, 0};
    bool tap = false;
    bool isDraging = false;
    float timer = 0.0f;
    std::array<engine::Vec2, dfSampleNumber> decisionFrame{};
    bool hasKickOnBall = false;
    bool enabled = false;
    bool startedOnBall_ = false;
    bool rejectedThisDrag_ = false;
    int rejectedSwipes_ = 0;
};
