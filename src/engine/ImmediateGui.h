#pragma once
// Immediate-mode buttons for OnGUI passes. Served by Dear ImGui in a window
// and by the scenario script headless ({"imgui": LABEL} presses the button
// with that label in the next pass). Rectangles are in screen pixels.
#include "engine/RectTransform.h"

#include <string_view>

namespace engine {

class ImmediateGui {
public:
    // How the widgets drawn after SetStyle look, until the next SetStyle or
    // the end of the pass. textHeight is in screen pixels (0: the backend's
    // own size); a text too wide for its rectangle is drawn smaller to fit.
    // A highlighted button draws as chosen (a selected toggle); a label with
    // a backdrop sits on a dark panel, readable over any picture.
    struct Style {
        float textHeight = 0;
        bool highlight = false;
        bool backdrop = false;
    };

    virtual ~ImmediateGui() = default;
    void SetStyle(const Style& style) { style_ = style; }
    const Style& style() const { return style_; }
    // True in the pass in which the button was pressed.
    virtual bool Button(const Rect& rect, std::string_view label) = 0;
    virtual void Label(const Rect& rect, std::string_view text) = 0;
    // An opaque backing under every widget of the pass; it takes no input.
    // Nothing to draw where nothing is drawn (headless).
    virtual void Plate(const Rect& rect) { (void)rect; }

protected:
    Style style_{};
};

}  // namespace engine
