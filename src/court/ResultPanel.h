#pragma once
// What the shooting court needs from the panel that ends a scoring run in the
// result-panel variant: open it for the run that just ended, and multiply its
// reward. The panel component itself (GameResultPanel) derives from this, so
// the court's result side does not depend on the panel's own neighbours
// (spinner, fades, gem counter). Main thread only.
#include "engine/Component.h"

class ResultPanel : public engine::Component {
public:
    // Called by ShootResultManager::Miss after a run of at least one point.
    virtual void Show() = 0;
    // Multiplies the reward on offer by `ratio`.
    virtual void SetBonusEntry(int ratio) = 0;
};
