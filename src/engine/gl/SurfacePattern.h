#pragma once
// Which procedural surface the lit shader paints on a mesh. A material's
// "_Texture" float picks one explicitly; otherwise the object's tag and name
// decide (the court builds its objects under fixed names), and everything
// else is plain paint. docs/rendering.md lists the values.
namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace engine::gl {

enum class SurfacePattern : int {
    Plain = 0,
    Ball = 1,       // pebbled leather with seams
    Wood = 2,       // floor planks with the court's painted key and lines
    Net = 3,        // strings in a diamond mesh, tapering downwards
    Backboard = 4,  // glass with a white border and the shooter's square
    GymWall = 5,    // padding, stripe, block wall and lit windows
    Unlit = 6,      // colour and emission only
};

SurfacePattern ResolvePattern(const GameObject& object, const Material& material);

}  // namespace engine::gl
