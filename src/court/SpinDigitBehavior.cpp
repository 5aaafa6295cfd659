/*
 * Moves one digit of a reel on physics ticks while it spins; setup() has to store the place before
 * resetDigit() can return to it.
 */
#include "court/SpinDigitBehavior.h"

#include "engine/Engine.h"
#include "engine/RectTransform.h"

#include <cmath>

float SpinDigitBehavior::getYPosition() const { return std::fabs(transform().localPosition().y); }

void SpinDigitBehavior::setup() {
    if (isSetup) return;
    rt = GetComponent<engine::RectTransform>();
    referPosition = transform().localPosition();
    state = STATE_IDLE;
    isSetup = true;
}

void SpinDigitBehavior::resetDigit() {
    state = STATE_IDLE;
    speed = kDefaultSpeed;
    transform().SetLocalPosition(referPosition);
}

void SpinDigitBehavior::FixedUpdate() {
    if (state != STATE_SPIN) return;
    engine::Vec3 p = transform().localPosition() + engine::Vec3{0, speed * ctx().time().fixedDeltaTime, 0};
    // The overshoot is dropped: from 445, a 24 unit step gives 469 and lands at -450.
    if (p.y > kWrapY) p = {referPosition.x, -kWrapY, 0};
    transform().SetLocalPosition(p);
}
