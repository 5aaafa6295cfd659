/*
 * Scales the element by a cosine of an advancing angle, so the pulse starts at its largest, 1.06.
 */
#include "presentation/UISizeHSM.h"

#include "engine/Engine.h"

#include <cmath>

void UISizeHSM::Start() { initScale_ = transform().localScale(); }

void UISizeHSM::FixedUpdate() {
    transform().SetLocalScale(initScale_ * (amp * std::cos(angle_) + 1.0f));
    angle_ += speed * ctx().time().fixedDeltaTime;
}
