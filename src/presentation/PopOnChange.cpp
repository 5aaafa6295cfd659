/*
 * Runs age_ as a pop timer that each text change restarts; Start records the initial text so that
 * it causes no pop.
 */
#include "presentation/PopOnChange.h"

#include "engine/Engine.h"
#include "engine/Text.h"

#include <cmath>

void PopOnChange::Start() {
    if (const auto* text = GetComponent<engine::Text>()) shown_ = text->text();
}

void PopOnChange::Update() {
    const auto* text = text_.Get(gameObject());
    if (!text) return;
    if (text->text() != shown_) {
        shown_ = text->text();
        age_ = 0.0f;
    } else if (age_ < 0.0f) {
        return;
    }
    age_ += static_cast<float>(ctx().time().deltaTime);
    const float t = age_ / duration;
    float s = 1.0f;
    if (t < 1.0f) s = 1.0f + (peak - 1.0f) * std::sin(t * engine::kPi);  // up and back in one arch
    else age_ = -1.0f;
    // The frame that ends a pop still gets here and writes scale 1 before updates go idle.
    transform().SetLocalScale({s, s, 1.0f});
}
