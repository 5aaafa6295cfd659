#pragma once
// Shows a first-time player how to throw (scene-wide singleton): a finger
// icon that slides from the ball's screen position to 400 pixels above it,
// over and over, until the first recognised throw.
//
// Ticks: bindBall is called by GameSystem::Setup for a rookie, after the
// camera has been placed for the first ball; the slide advances on every
// physics tick by the fixed step; SetNotRookie is called by GameSystem's
// throw gate. The finger is a copy of `fingerPrefab` under
// `gameInfoTransform`, held by handle and destroyed at the end.
// Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

class TutorialManager : public engine::Behaviour<TutorialManager> {
public:
    static constexpr int PHASE_IDLE = 0;
    static constexpr int PHASE_KICK = 1;
    static constexpr int PHASE_GIFT = 2;
    static constexpr int PHASE_REVIEW = 3;

    static constexpr float kSlideHeight = 400.0f;  // screen pixels

    static TutorialManager* Instance() { return slot_.get(); }

    // Set in the scene.
    engine::GameObject* fingerPrefab = nullptr;       // template with a RectTransform
    engine::GameObject* gameInfoTransform = nullptr;  // user-interface parent of the finger

    void bindBall(engine::GameObject* _ball);
    void SetNotRookie();
    int getPhase() const { return tutorialPhase; }

    // The finger shown while the tutorial runs, or null.
    engine::GameObject* Finger() const { return finger.get(); }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void PlaceFinger(engine::Vec3 screenPoint);

    static inline engine::SingletonSlot<TutorialManager> slot_;

    engine::Handle<engine::GameObject> ball;
    engine::Handle<engine::GameObject> finger;
    int tutorialPhase = PHASE_IDLE;
    engine::Vec3 targetPos{0, 0, 0};
    engine::Vec3 startPos{0, 0, 0};
    float timer = 0.0f;
    float speed = 1.2f;
};
