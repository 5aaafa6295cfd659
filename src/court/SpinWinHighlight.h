#pragma once
// Celebrates the cell a spin stopped on: on the frame the block comes to
// rest on the drawn cell (the bonus goes to the result panel 0.2 s later),
// the highlight block it is placed on plays its animator state "Win" once,
// with the win sound, and `txWon` says the factor won ("x2!") over the cell
// until the spinner goes; while it spins, every step onto the next cell
// ticks. Presentation only: it reads the spinner and touches nothing the spin
// depends on. Main thread, frame tick.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class Text;
}

class SpinnerManager;

class SpinWinHighlight : public engine::Behaviour<SpinWinHighlight> {
public:
    static constexpr const char* kWinState = "Win";

    engine::Handle<SpinnerManager> spinner;  // set in the scene
    engine::Text* txWon = nullptr;           // set in the scene; hidden until a stop

    // What the callout says for a factor.
    static std::string WonText(int factor) { return "x" + std::to_string(factor) + "!"; }

protected:
    void OnEnable() override;  // each offer of the spinner starts without a callout
    void Update() override;

private:
    void ShowCallout(bool shown);

    bool wasStopped_ = false;
    engine::Vec3 lastPosition_{0, 0, 0};
};
