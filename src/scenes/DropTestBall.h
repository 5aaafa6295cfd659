#pragma once
// On each ball of the drop-test scene: logs its first pass through the
// trigger and its first floor contact, and removes the ball one second
// after that contact, as the court's balls do.
#include "engine/Component.h"

namespace scenes {

class DropTestBall : public engine::Behaviour<DropTestBall> {
public:
    float lifetimeAfterFloor = 1.0f;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool passedTrigger_ = false;
    bool landed_ = false;
};

}  // namespace scenes
