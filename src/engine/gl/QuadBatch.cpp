/*
 * Gathers quads in memory as four vertices each and draws ranges of them with one shader, which
 * picks the shape from a number carried in the vertices. Init comes first, as it builds the
 * shader, buffers and vertex layout. Add only appends; Draw uploads the whole batch when quads
 * were added or the atlas changed height since the last upload, and otherwise reuses what the
 * buffer holds. Glyph quads keep their texture coordinates in atlas texels until that upload.
 */
#include "engine/gl/QuadBatch.h"

#include "engine/gl/GlShader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <cstddef>

namespace engine::gl {

namespace {

// No version line here, since GlShader::Build prepends it. The locations 0 to 3 must agree with
// the attribute numbers set in Init.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Shapes are signed distances in pixels from the quad's centre, so every
// edge gets one pixel of antialiasing whatever the size.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vShape;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}

void main() {
    int shape = int(vShape.x + 0.5);
    vec2 size = vShape.yz;
    vec2 p = (vUv - 0.5) * size;          // pixels from the centre
    float m = min(size.x, size.y);
    vec4 c = vColor;
    float d = -1.0;                       // signed distance, negative inside
    if (shape == 1) {
        float r = min(m * 0.5, max(12.0, m * 0.22));
        d = sdRoundBox(p, size * 0.5, r);
        // A soft top light and a darker rim give the panel some depth.
        c.rgb *= mix(0.86, 1.08, vUv.y);
        c.rgb *= mix(1.0, 0.75, smoothstep(-4.0, -1.5, d));
    } else if (shape == 2) {
        d = length(p) - m * 0.5;
    } else if (shape == 3) {
        vec2 q = abs(p) / (size * 0.5);
        d = (q.x + q.y - 1.0) * m * 0.35;
        float facet = p.x > 0.0 ? 0.8 : 1.0;
        facet *= p.y > 0.0 ? 1.15 : 0.9;
        c.rgb *= facet;
    } else if (shape == 4) {
        d = sdHeart(p / (m * 0.85) + vec2(0.0, 0.5)) * m * 0.85;
    } else if (shape == 5) {
        // A pointing hand filling its rectangle: the index finger's tip at
        // the top edge, the fist below it; a darker rim outlines it on
        // light and dark ground alike.
        vec2 h = size * 0.5;
        float finger = sdRoundBox(p - vec2(-0.05, 0.38) * h, vec2(0.22, 0.6) * h, 0.22 * h.x);
        float fist = sdRoundBox(p - vec2(0.08, -0.48) * h, vec2(0.6, 0.48) * h, 0.32 * h.x);
        d = min(finger, fist);
        c.rgb *= mix(0.85, 1.0, vUv.y);
        c.rgb *= mix(1.0, 0.55, smoothstep(-0.06 * m, -0.02 * m, d));
    } else if (shape == 6) {
        d = sdRoundBox(p, size * 0.5, m * 0.08);
        vec2 q = abs(p) / (size * 0.5);
        float line = max(step(abs(q.y), 0.02), step(abs(length(p / (size * 0.5) * vec2(1.0, size.y / size.x)) - 0.3), 0.02));
        line = max(line, step(0.94, max(q.x, q.y)));
        c.rgb = mix(c.rgb, vec3(1.0), line * 0.8);
    } else if (shape == 7) {
        c.a *= texture(uAtlas, vUv).r;
    } else if (shape == 8) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.6;
    }
    if (shape >= 1 && shape <= 6) c.a *= clamp(0.5 - d, 0.0, 1.0);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// On a shader failure it returns before any buffer is made, with the log in error.
bool QuadBatch::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    matrixLoc_ = shader_.Uniform("uMatrix");
    atlasLoc_ = shader_.Uniform("uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so later draws need only bind vao_ to find the
    // indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    // Three floats are read from shape onwards, so the quad's width and height must directly
    // follow it in Vertex; the shader takes them as vShape.yz.
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    vertices_.reserve(4 * 4096);
    // Indices for 4096 quads are 24576 values, or 98304 bytes, made once so that smaller batches
    // never build them while drawing.
    EnsureIndices(4096);
    return true;
}

// The corner order, bottom left, bottom right, top left, top right, is what the index pattern in
// EnsureIndices expects. uv0 belongs to the bottom left and uv1 to the top right. Shape and size
// are the same at all four corners, so interpolation leaves them constant across the quad.
void QuadBatch::Add(const QuadCorners& q, Vec2 uv0, Vec2 uv1, Color c, QuadShape shape, Vec2 size) {
    uploaded_ = false;
    const float s = static_cast<float>(shape);
    vertices_.push_back({q.bottomLeft.x, q.bottomLeft.y, q.bottomLeft.z, uv0.x, uv0.y, c.r, c.g, c.b, c.a, s, size.x, size.y});
    vertices_.push_back({q.bottomRight.x, q.bottomRight.y, q.bottomRight.z, uv1.x, uv0.y, c.r, c.g, c.b, c.a, s, size.x, size.y});
    vertices_.push_back({q.topLeft.x, q.topLeft.y, q.topLeft.z, uv0.x, uv1.y, c.r, c.g, c.b, c.a, s, size.x, size.y});
    vertices_.push_back({q.topRight.x, q.topRight.y, q.topRight.z, uv1.x, uv1.y, c.r, c.g, c.b, c.a, s, size.x, size.y});
}

// Lies in the plane z = 0 with y growing upwards. The rectangle's own width and height become the
// shape's size, so the shader's pixel distances hold when one unit is one pixel.
void QuadBatch::AddRect(float x, float y, float w, float h, Color color, QuadShape shape, Vec2 uv0, Vec2 uv1) {
    Add({{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}}, uv0, uv1, color, shape, {w, h});
}

// Grows the index buffer by doubling, so it is rebuilt rarely: with 4096 quads indexed, a request
// for 5000 makes 8192. It leaves no vertex array bound.
void QuadBatch::EnsureIndices(std::size_t quads) {
    if (quads <= indexedQuads_) return;
    std::size_t n = indexedQuads_ ? indexedQuads_ : 1024;
    while (n < quads) n *= 2;
    std::vector<std::uint32_t> idx;
    idx.reserve(n * 6);
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t b = 4 * k;
        // Two triangles sharing the diagonal from bottom right to top left, both wound the same
        // way. Quad 1 gives 4, 5, 6 and 6, 5, 7.
        idx.insert(idx.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexedQuads_ = n;
}

// first and count are in quads. An empty range, or one reaching past the last quad, draws nothing.
void QuadBatch::Draw(const Mat4& matrix, const GlyphAtlas& atlas, std::size_t first, std::size_t count) {
    if (count == 0 || first + count > quadCount()) return;
    // Has to come before vao_ is bound below, because growing the indices ends by unbinding it.
    EnsureIndices(quadCount());
    shader_.Use();
    glUniformMatrix4fv(matrixLoc_, 1, GL_FALSE, glm::value_ptr(matrix));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas.texture());
    glUniform1i(atlasLoc_, 0);
    glBindVertexArray(vao_);
    // Several ranges of an unchanged batch share one upload. Height matters because texel row 128
    // is 0.5 in an atlas 256 tall but 0.25 once it is 512.
    if (!uploaded_ || uploadedFor_ != atlas.height()) {
        // Powers of two: the same texture coordinates, bit for bit, whatever the atlas's height.
        const float perColumn = 1.0f / static_cast<float>(atlas.width());
        const float perRow = 1.0f / static_cast<float>(atlas.height());
        constexpr float glyph = static_cast<float>(QuadShape::Glyph);
        // Scaling is done on a copy: vertices_ stays in texels, so it can be scaled afresh if the
        // atlas grows again.
        upload_.assign(vertices_.begin(), vertices_.end());
        for (Vertex& v : upload_) {
            // Exact comparison is sound, as Add stores the same integer-to-float cast. Other
            // shapes use their coordinates as positions within the quad and must not be scaled.
            if (v.shape != glyph) continue;
            v.u *= perColumn;
            v.v *= perRow;
        }
        // Unlike the index buffer, this binding is not part of the vertex array, so it has to be
        // made again before uploading.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const std::size_t bytes = upload_.size() * sizeof(Vertex);
        if (bytes > vboCapacity_) {
            // Twice the need, so a slowly growing batch does not reallocate each time: 48000 bytes
            // reserves 96000. The null pointer only allocates; the call below fills it.
            vboCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
        uploaded_ = true;
        uploadedFor_ = atlas.height();
    }
    // The last argument is a byte offset into the index buffer: first = 10 skips 60 indices, or
    // 240 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

}  // namespace engine::gl
