/*
 * Derives each child text's alpha afresh from its height, keeping no state between frames.
 */
#include "presentation/ReelWindow.h"

#include "engine/GameObject.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

void ReelWindow::Update() {
    for (engine::GameObject* child : gameObject().children()) {
        auto* text = child->GetComponent<engine::Text>();
        if (!text) continue;
        const float out = std::abs(child->transform().localPosition().y) - clearHalfHeight;
        // With the defaults, a digit at y = 130 is 30 out and gets alpha 0.5.
        text->color.a = std::clamp(1.0f - out / std::max(fadeLength, 1e-3f), 0.0f, 1.0f);
    }
}
