#pragma once
// One shader that a frame compiles on its first draw: a surface in one of
// the states the renderer draws surfaces in, or the quads (shadows,
// particles, texts and the canvas share one state). A software rasteriser
// compiles a program once for each state it is drawn in, so the state is
// part of what is compiled.
#include "engine/gl/SurfacePattern.h"

namespace engine::gl {

enum class WarmState {
    Opaque,         // depth written, no blending
    Mirrored,       // the reflection pass: opaque, clipped at the plane, turned over
    MirrorOverlay,  // the reflecting surface laid over its mirror image
    Blended,        // transparent meshes: alpha blended, depth tested, not written
    Quads,          // the quad shader, blended as transparent meshes are
    // Clears within a scissor box (colour and depth, then depth alone),
    // which Mesa draws as quads with shaders of its own: the frames after
    // the first redraw the movers' mirror images so.
    ScissoredClear,
};

struct WarmDraw {
    WarmState state = WarmState::Opaque;
    SurfacePattern pattern = SurfacePattern::Plain;  // unused for Quads and ScissoredClear
    bool operator==(const WarmDraw&) const = default;
};

}  // namespace engine::gl
