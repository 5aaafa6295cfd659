/*
 * Moves a canvas group's alpha on each tick while status_ names a fade, then returns to the
 * default status. The component's alpha_ leads and the group follows; the group's value is read
 * only in Start.
 */
#include "presentation/CgControl.h"

#include "engine/Engine.h"

#include <algorithm>

void CgControl::Start() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) alpha_ = group->alpha;
}

void CgControl::Apply(float a) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = a;
}

void CgControl::Update() {
    const float dt = ctx().time().deltaTime;
    if (status_ == STATUS_FADEOUT) {
        // At speed 2 a 0.1 s tick takes off 0.2, so 0.1 becomes -0.1; the group gets 0 and alpha_
        // is reset to match.
        alpha_ -= dt * speed_;
        Apply(std::max(alpha_, 0.0f));
        if (alpha_ <= 0.0f) {
            status_ = STATUS_DEFAULT;
            alpha_ = 0.0f;
        }
    } else if (status_ == STATUS_FADEIN) {
        alpha_ += dt * speed_;
        Apply(std::min(alpha_, 1.0f));
        if (alpha_ >= 1.0f) {
            status_ = STATUS_DEFAULT;
            alpha_ = 1.0f;
        }
    }
}

void CgControl::show() {
    alpha_ = 1.0f;
    Apply(alpha_);
    status_ = STATUS_DEFAULT;
}

void CgControl::hide() {
    alpha_ = 0.0f;
    Apply(alpha_);
    status_ = STATUS_DEFAULT;
}
