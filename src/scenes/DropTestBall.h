#pragma once
// On each ball of the drop-test scene: logs its first pass through a trigger
// ("Through <trigger name>") and its first floor contact ("Landed"). The ball
// stays where it comes to rest, so a script can still swipe at it.
#include "engine/Component.h"

namespace scenes {

class DropTestBall : public engine::Behaviour<DropTestBall> {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool passedTrigger_ = false;
    bool landed_ = false;
};

}  // namespace scenes
