#pragma once
// Coloured quads drawn in one call: user-interface rectangles and sprite
// shapes (drawn analytically in the fragment shader, so they stay sharp at
// any size), glyphs from the atlas, and camera-facing particles and shadows.
// Quads draw in the order they were added. Buffers are made once and grow
// only when a frame holds more quads than any frame before.
// Render thread only.
#include "engine/Math.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlyphAtlas.h"

#include <string>
#include <vector>

namespace engine::gl {

enum class QuadShape : int {
    Solid = 0,
    RoundedPanel = 1,
    Circle = 2,
    Gem = 3,
    Heart = 4,
    Finger = 5,
    Court = 6,
    Glyph = 7,      // coverage from the glyph atlas
    SoftDisc = 8,   // a disc fading to its rim: particles, shadows
};

struct QuadCorners {
    Vec3 bottomLeft, bottomRight, topLeft, topRight;
};

class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(std::string& error);
    void Clear() {
        vertices_.clear();
        uploaded_ = false;
    }
    bool empty() const { return vertices_.empty(); }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // A quad's four vertices (bottom-left, bottom-right, top-left,
    // top-right), kVertexFloats numbers each, its position first.
    static constexpr std::size_t kVertexFloats = 12;
    const float* QuadVertices(std::size_t quad) const { return &vertices_[4 * quad].x; }
    // uv0 is the bottom-left texture coordinate, uv1 the top-right (a glyph's
    // in atlas texels, made texture coordinates as the quads are uploaded, so
    // a glyph added while the batch fills may grow the atlas); `size` is the
    // quad's size in pixels, which the shapes need for their edges.
    void Add(const QuadCorners& q, Vec2 uv0, Vec2 uv1, Color color, QuadShape shape, Vec2 size);
    // An axis-aligned screen rectangle.
    void AddRect(float x, float y, float w, float h, Color color, QuadShape shape, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1});
    // Draws `count` quads from `first` (in the order added since Clear())
    // with `matrix` (pixels or world to clip space) and the glyph atlas
    // bound. The quads are uploaded once, at the first draw after they were
    // added (or after the atlas grew), so a frame's sprites and canvas are
    // one upload however often they are drawn.
    void Draw(const Mat4& matrix, const GlyphAtlas& atlas, std::size_t first, std::size_t count);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a, shape, w, h;
    };
    static_assert(sizeof(Vertex) == kVertexFloats * sizeof(float));
    void EnsureIndices(std::size_t quads);

    std::vector<Vertex> vertices_;
    bool uploaded_ = false;  // vertices_ are in the buffer
    int uploadedFor_ = 0;    // the atlas height their glyphs were uploaded for
    std::vector<Vertex> upload_;  // vertices_ with the glyphs' texture coordinates
    GlShader shader_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int matrixLoc_ = -1, atlasLoc_ = -1;
    std::size_t vboCapacity_ = 0;     // bytes
    std::size_t indexedQuads_ = 0;
};

}  // namespace engine::gl
