#pragma once
// What the waiting ball shows a player, drawn only: it pulses once when it
// becomes ready to throw (swipe input switches on while it waits), wobbles
// when a drag begun over it runs out of time (TouchManager::rejectedSwipes),
// and a special ball's tag is shown while it waits and hidden once thrown.
// Everything goes through MeshRenderer::drawScale and the tag's colour, so
// the collider, the body and the transform never change and no trace event
// is written.
//
// Ticks: Start reads the current input state (a ball placed while input is
// already on does not pulse); Update, in the frame tick, sees TouchManager's
// state of this frame or, when it runs first, of the last one. Main thread
// only; TouchManager is looked up each frame and may be missing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RigidBody.h"
#include "engine/SiblingComponent.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

class BallCue : public engine::Behaviour<BallCue> {
public:
    static constexpr float kPulseSeconds = 0.3f;
    static constexpr float kPulseGrowth = 0.18f;  // at its largest, this much wider
    static constexpr float kWobbleSeconds = 0.5f;
    static constexpr float kWobbleDepth = 0.12f;

    // Set in the scene: the special ball's tag (inside the fire, so it shows
    // only on a special ball); may be null.
    engine::TextMesh* tag = nullptr;

    // The drawn scale at `t` seconds into each cue (1 outside it). Pure.
    static engine::Vec3 PulseScale(float t);
    static engine::Vec3 WobbleScale(float t);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    enum class Cue { None, Pulse, Wobble };
    bool Waiting() const;

    engine::MeshRenderer* renderer_ = nullptr;
    engine::SiblingComponent<engine::RigidBody> body_;
    bool inputWasOn_ = false;
    int rejectedSeen_ = 0;
    Cue cue_ = Cue::None;
    float age_ = 0.0f;
};
