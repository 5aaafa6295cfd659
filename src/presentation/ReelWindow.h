#pragma once
// Makes a column of scrolling digits read as a slot-machine reel seen
// through a window: every child text is fully drawn near the window's middle
// and fades out towards its edges, so digits roll in and out of view instead
// of showing the whole column. The alphas are set on every frame tick from
// the children's local positions, after they moved on the physics tick.
// Main thread.
#include "engine/Component.h"

class ReelWindow : public engine::Behaviour<ReelWindow> {
public:
    // In the reel's own units, measured from its middle.
    float clearHalfHeight = 100.0f;  // fully drawn within this
    float fadeLength = 60.0f;        // gone this much further out

protected:
    void Update() override;
};
