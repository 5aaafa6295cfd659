#pragma once
// Celebrates the cell a spin stopped on: on the frame the spinner stops
// spinning (the bonus goes to the result panel then), the highlight block it
// is placed on plays its animator state "Win" once, with the win sound; while
// it spins, every step onto the next cell ticks. Presentation only: it
// reads the spinner and touches nothing the spin depends on.
// Main thread, frame tick.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class SpinnerManager;

class SpinWinHighlight : public engine::Behaviour<SpinWinHighlight> {
public:
    static constexpr const char* kWinState = "Win";

    engine::Handle<SpinnerManager> spinner;  // set in the scene

protected:
    void Update() override;

private:
    bool wasSpinning_ = false;
    engine::Vec3 lastPosition_{0, 0, 0};
};
