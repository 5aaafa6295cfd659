/*
 * Converts between screen pixels and canvas units with a single factor, worked out from the
 * engine's current screen size on each call, so a resize needs no notification here.
 */
#include "engine/Canvas.h"

#include "engine/Engine.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFactor() const {
    const Engine& e = ctx();
    const float w = static_cast<float>(e.screenWidth());
    const float h = static_cast<float>(e.screenHeight());
    // A 1920x1080 screen gives min(1920 / 1920, 1080 / 1080) = 1; a square screen takes the
    // portrait branch.
    const float s = w > h ? std::min(w / kReferenceHeight, h / kReferenceWidth)
                          : std::min(w / kReferenceWidth, h / kReferenceHeight);
    // A zero or negative screen would turn every rectangle into infinities.
    return s > 0.0f ? s : 1.0f;
}

Vec2 Canvas::canvasSize() const {
    const Engine& e = ctx();
    return Vec2(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())) / scaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const { return pixel / scaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 units) const { return units * scaleFactor(); }

}  // namespace engine
