#pragma once
// The root of a user-interface tree. Its rectangle covers the screen: canvas
// units are screen pixels divided by scaleFactor() = min(W / 1080, H / 1920),
// so the 1080x1920 reference always fits and anchors reach the screen edges.
// A landscape screen (wider than tall) fits the reference turned on its side,
// min(W / 1920, H / 1080), so the interface keeps the size it has on a
// portrait screen of the same width instead of shrinking to the height.
// Canvases draw in sortingOrder (then creation order), their elements
// depth-first, later siblings on top.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Rect;

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    int sortingOrder = 0;

    float scaleFactor() const;
    Vec2 canvasSize() const;  // screen size in canvas units
    Vec2 ScreenToCanvas(Vec2 pixel) const;
    Vec2 CanvasToScreen(Vec2 units) const;
};

}  // namespace engine
