#pragma once
// The "New best!" moment of the classic game: on the frame a run ends
// (the score drops to 0) above the best score held until then, `banner` is
// shown for `showTime` seconds with a celebration sound, while the
// scoreboard shows "MISS". It only watches ScoreManager's numbers and
// changes nothing they depend on. The component's own object stays
// active; `banner` is set in the scene. Main thread, frame tick.
#include "engine/Component.h"

class NewBestBanner : public engine::Behaviour<NewBestBanner> {
public:
    engine::GameObject* banner = nullptr;
    float showTime = 1.6f;

protected:
    void Start() override;
    void Update() override;

private:
    int lastScore_ = 0;
    int lastBest_ = 0;
    float shownFor_ = -1.0f;  // negative while hidden
};
