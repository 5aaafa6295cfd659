#pragma once
// Shows the flick's power bar: the object's renderer material carries
// "_Cutoff" (1 at rest, falling to 0 at full power, written by FlickHandler);
// each frame tick the bar is drawn filled to 1 − "_Cutoff" of `length` from
// its bottom, in the colour of the speed band last chosen. A throw empties
// "_Cutoff" in the tick after its release; the bar keeps showing the band
// reached for kHoldSeconds after that, flashing between the band's colour
// and white, so the player sees what the flick was (a refused release
// empties the bar at once). Writes the transform and the material only when
// the value changes. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"

namespace scenes {

class PowerBarView : public engine::Behaviour<PowerBarView> {
public:
    static constexpr float kHoldSeconds = 0.6f;
    static constexpr float kFlashHz = 8.0f;
    float length = 0.3f;       // local units, the full bar
    engine::Vec3 bottom{0, 0, 0};  // local position of the bar's bottom

protected:
    void Update() override;

private:
    float shown_ = -1;
    float held_ = 0;  // the fill of the throw being shown
    engine::Color heldColour_{1, 1, 1, 1};
    double holdUntil_ = -1;
    engine::Color colour_{0, 0, 0, 0};
};

}  // namespace scenes
