#pragma once
// The ExceptScript framework's developer panel: immediate-mode buttons for
// the operations nothing in the program calls, and a line of the
// framework's state (HP and maximum, refill countdown, coins shown,
// language). Built only when the game runs with the framework; a press
// reaches the framework's component as a direct call, dropped with one log
// line when the component is missing.
//
// Buttons, by label: "Earn 5 coins", "Earn 3 coins", "Earn 10 coins
// (count-up)", "Show interstitial", "Use one HP", "Refill video",
// "Spinner video", "Lucky dialog". Drawn in the OnGUI pass, in rows across
// the court's wall between the framework's box and the ball. Main thread only.
#include "engine/Component.h"
#include "engine/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace ExceptScript {

class DeveloperPanel : public engine::Behaviour<DeveloperPanel> {
public:
    // What the panel's state line shows now.
    std::string StateLine() const;

    // Where each button is drawn on a screen of w x h pixels, in row order.
    struct Placed {
        std::string_view label;
        engine::Rect rect;
    };
    static std::vector<Placed> Buttons(float w, float h);
    // The state line's rectangle.
    static engine::Rect StateLineRect(float w, float h);

protected:
    void OnGUI(engine::ImmediateGui& gui) override;

private:
    void Press(std::string_view label);
};

}  // namespace ExceptScript
