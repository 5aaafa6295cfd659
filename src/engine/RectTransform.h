#pragma once
// The rectangle of a user-interface element, in canvas units (the canvas is
// laid out against a 1080x1920 reference and scaled to the screen; see
// Canvas). The element's point is its object's local position (x, y) measured
// from the anchor point of the parent's rectangle (anchor (0.5, 0.5) is the
// parent's middle, (0, 0) its bottom-left corner); the rectangle of `size`
// sits on that point at `pivot`. Local scale scales the rectangle and its children.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Behaviour<RectTransform> {
public:
    RectTransform() = default;
    explicit RectTransform(Vec2 size, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f})
        : size(size), anchor(anchor), pivot(pivot) {}

    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The rectangle in canvas units, and in screen pixels.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
};

}  // namespace engine
