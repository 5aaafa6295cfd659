#pragma once
// A floating text's motion: it rises `speed` units a second and fades out
// over the last `fadeTime` of its `lifetime` (its owner destroys it when
// that ends). Fades through its object's CanvasGroup (none: no fade).
// Main thread, frame tick.
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/SiblingComponent.h"

class RiseAndFade : public engine::Behaviour<RiseAndFade> {
public:
    float speed = 160.0f;   // canvas units per second
    float lifetime = 1.1f;  // seconds
    float fadeTime = 0.5f;  // seconds

protected:
    void Update() override;

private:
    engine::SiblingComponent<engine::CanvasGroup> group_;
    float age_ = 0.0f;
};
