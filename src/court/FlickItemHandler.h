#pragma once
// The flight handler every ball carries. GameSystem tells it where the ball
// stands and what a goal is worth when it places the ball; OnShoot turns a
// recognised swipe into the launch (an impulse aimed at the hoop and a random
// spin); the ball's contacts then judge the throw exactly once and the ball
// removes itself one second after it first touches the floor.
//
// Ticks: OnShoot runs in the frame tick of the swipe input; the contact and
// trigger handlers run after a physics tick; MoveBall runs in the routine
// phase. Main thread only. The handler touches its own ball's rigid body and
// object, and reports to GameSystem, ShootResultManager and SoundManager
// through their Instance; every singleton is looked up at the moment of use
// and a missing one is skipped, so a ball outlives the court safely.
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <string_view>

class FlickItemHandler : public engine::Behaviour<FlickItemHandler> {
public:
    // What a collider of the court counts as for a ball.
    enum class ContactKind { Floor, Ring, Board, Other };

    // Set in the scene.
    engine::GameObject* particleGoal = nullptr;  // goal effect template, outside the ball
    engine::GameObject* particleFire = nullptr;  // child of the ball, inactive until special

    bool mbbackboard = true;       // the hoop frame may still make its sound
    float mfbouncecounter = 0.3f;  // volume factor of the next floor bounce
    bool isJudged = false;
    bool isFirstBall = false;
    bool isBonusBall = false;
    engine::Vec3 dir{0, 0, -1};    // from the hoop towards the ball, not normalised
    int point = 2;

    // Called by GameSystem when it places the ball.
    void Setup(engine::Vec3 placementDir, int goalPoints);
    void SetFirstBall();
    void SetSpecialBall();
    // The launch; swipe = (dx, dy, 0) in screen pixels. The ball must be live.
    void OnShoot(engine::Vec3 swipe);

    // The ground direction of a launch (world x, world z), from the line to
    // the hoop, the swipe and the current score. Pure; exposed for tests.
    static engine::Vec2 GroundDirection(engine::Vec2 toHoop, float dx, float dy, int score);
    // The lift and the speed range of a ball type (any unknown type counts
    // as a logo shot).
    struct Launch { float lift; float minSpeed; float maxSpeed; };
    static Launch LaunchFor(int ballType);
    // How a contact with `object` counts, given whether the hoop frame may
    // still sound.
    static ContactKind Classify(const engine::GameObject& object, bool frameMaySound);
    static bool IsScoreTrigger(const engine::GameObject& object);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Whether the ball met the ring or the board before the net: a goal
    // without (a swish) gets the net's own sound.
    bool touchedHoop_ = false;
    // Result-panel variant, first ball: false when the throw is refused for
    // want of HP (a dialog has been asked for instead).
    bool SpendLifeForFirstBall();
    void Release(engine::Vec3 swipe);
    void OnFloor();
    void Judge(bool goal);
    engine::Routine MoveBall(float time);
};
