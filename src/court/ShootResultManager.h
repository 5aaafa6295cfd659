#pragma once
// Turns a judged throw into its consequences (scene-wide singleton). A goal
// asks the host app for the gem reward (10 gems a point, 20 in the
// double-reward period), shows "+<gems>" in a floating text for 1.1 s, plays
// the goal sound and adds the points; a miss ends the run. In the classic
// variant both then arm the advert manager's resume callback with what places
// the next ball (1 s after the resume for a goal, at the resume for a miss)
// and ask for an interstitial. In the result-panel variant a goal places the
// next ball at once and a miss opens the result panel after a scoring run.
//
// Ticks: Goal and Miss are called by the ball after a physics tick, once per
// ball. RespawnBallWithDelay runs in the routine phase. Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SingletonSlot.h"

class ResultPanel;

class ShootResultManager : public engine::Behaviour<ShootResultManager> {
public:
    static ShootResultManager* Instance() { return slot_.get(); }

    // Set in the scene.
    engine::GameObject* entryPanelTransform = nullptr;  // parent of the floating texts
    engine::GameObject* txAdderPrefab = nullptr;        // template carrying a Text
    ResultPanel* gameResultPanel = nullptr;             // result-panel variant only

    // Seconds a floating gem text stays.
    static constexpr float kAdderLifetime = 1.1f;
    // Seconds between the resume after a goal and the next ball.
    static constexpr float kRespawnDelay = 1.0f;

    // Gems a goal of `point` earns.
    static int GemReward(int point, bool doubleReward);

    void Goal(int point);
    void Miss();
    void SetSpinnerBonus(int ratio);

    // The floating text created last (empty once it has gone).
    engine::GameObject* LastAdder() const { return txAdder.get(); }

protected:
    void Awake() override;

private:
    void RandomRespawnBall();
    engine::Routine RespawnBallWithDelay(float delay);

    static inline engine::SingletonSlot<ShootResultManager> slot_;

    engine::Handle<engine::GameObject> txAdder;
};
