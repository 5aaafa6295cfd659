/*
 * Animates the drawn scale of a waiting ball: a pulse when touch input comes on, a wobble when a
 * swipe is rejected. Update detects both by comparing TouchManager with the readings kept from the
 * previous tick, then feeds the cue's age to PulseScale or WobbleScale. Start takes the first
 * readings, so earlier events set off no cue.
 */
#include "court/BallCue.h"

#include "court/TouchManager.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RigidBody.h"
#include "engine/TextMesh.h"

#include <cmath>

engine::Vec3 BallCue::PulseScale(float t) {
    // The negated test also sends a NaN time to the resting scale.
    if (!(t > 0.0f) || t >= kPulseSeconds) return {1, 1, 1};
    const float s = 1.0f + kPulseGrowth * std::sin(engine::kPi * t / kPulseSeconds);
    return {s, s, s};
}

engine::Vec3 BallCue::WobbleScale(float t) {
    if (!(t > 0.0f) || t >= kWobbleSeconds) return {1, 1, 1};
    // Three squashes, wide then tall, dying away: a "no" the ball shakes.
    const float u = t / kWobbleSeconds;
    const float w = kWobbleDepth * (1.0f - u) * std::sin(engine::kPi * 6.0f * u);
    return {1.0f + w, 1.0f - w, 1.0f + w};
}

void BallCue::RemapReferences(const engine::CloneMap& map) { tag = map.Map(tag); }

void BallCue::Start() {
    renderer_ = GetComponent<engine::MeshRenderer>();
    if (const auto* touch = TouchManager::Instance()) {
        inputWasOn_ = touch->isEnabled();
        rejectedSeen_ = touch->rejectedSwipes();
    }
}

bool BallCue::Waiting() const {
    const auto* body = body_.Get(gameObject());
    return body && body->isKinematic();
}

void BallCue::Update() {
    const bool waiting = Waiting();
    if (const auto* touch = TouchManager::Instance()) {
        const bool on = touch->isEnabled();
        if (on && !inputWasOn_ && waiting) {
            cue_ = Cue::Pulse;
            age_ = 0.0f;
        }
        inputWasOn_ = on;
        // Tested after the pulse, so a rejection in the same tick wins.
        if (touch->rejectedSwipes() != rejectedSeen_ && waiting) {
            cue_ = Cue::Wobble;
            age_ = 0.0f;
        }
        // Stored even while the ball is not waiting, so an old rejection is not played later.
        rejectedSeen_ = touch->rejectedSwipes();
    }
    if (tag) tag->color.a = waiting ? 1.0f : 0.0f;
    if (cue_ == Cue::None || !renderer_) return;
    age_ += static_cast<float>(ctx().time().deltaTime);
    const float length = cue_ == Cue::Pulse ? kPulseSeconds : kWobbleSeconds;
    // A ball that stops waiting mid-cue returns to full scale at once.
    if (age_ >= length || !waiting) {
        cue_ = Cue::None;
        renderer_->drawScale = {1, 1, 1};
        return;
    }
    renderer_->drawScale = cue_ == Cue::Pulse ? PulseScale(age_) : WobbleScale(age_);
}
