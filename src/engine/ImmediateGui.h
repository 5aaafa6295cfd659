#pragma once
// Immediate-mode buttons for OnGUI passes. Served by Dear ImGui in a window
// and by the scenario script headless ({"imgui": LABEL} presses the button
// with that label in the next pass). Rectangles are in screen pixels.
#include "engine/RectTransform.h"

#include <string_view>

namespace engine {

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // True in the pass in which the button was pressed.
    virtual bool Button(const Rect& rect, std::string_view label) = 0;
    virtual void Label(const Rect& rect, std::string_view text) = 0;
    // An opaque backing under what is drawn after it in the pass; it takes no
    // input. Nothing to draw where nothing is drawn (headless).
    virtual void Plate(const Rect& rect) { (void)rect; }
};

}  // namespace engine
