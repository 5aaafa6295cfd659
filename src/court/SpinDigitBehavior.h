#pragma once
// One digit of a scrolling reel on the spinner's screen. While spinning it
// climbs at `speed` canvas units a second on every physics tick and wraps
// from above +450 to -450, so a column of digits spaced evenly over that
// span reads as an endless reel. The scene decides whether to show a reel and
// when to start it; the spinner itself does not drive it.
//
// Ticks: FixedUpdate only; the operations may be called at any time on the
// main thread. It touches only its own object's transform.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
}

class SpinDigitBehavior : public engine::Behaviour<SpinDigitBehavior> {
public:
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_SPIN = 1;
    static constexpr int STATE_STOP = 2;  // no operation enters it
    static constexpr float kDefaultSpeed = 1200.0f;
    // The reel's span in local y: a digit passing the top reappears at the bottom.
    static constexpr float kWrapY = 450.0f;

    int digit = 0;  // set in the scene
    int state = STATE_IDLE;
    float speed = kDefaultSpeed;

    void startSpin() { state = STATE_SPIN; }
    void setSpeed(float _speed) { speed = _speed; }
    int getDigit() const { return digit; }
    // How far the digit stands from the reel's middle.
    float getYPosition() const;
    // The first call remembers where the digit stands; later calls do nothing.
    void setup();
    // Back to the remembered place, idle, at the default speed.
    void resetDigit();

protected:
    void FixedUpdate() override;

private:
    engine::RectTransform* rt = nullptr;
    engine::Vec3 referPosition{0, 0, 0};
    bool isSetup = false;
};
