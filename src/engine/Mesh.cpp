/*
 * Generates the vertices and triangle indices of simple shapes. Each shape function supplies
 * positions, outward normals and texture coordinates to a MeshBuilder, then joins the returned
 * indices into triangles or quads. The shape code need not care about winding, because the builder
 * checks each triangle against its vertex normals; wrong normals would therefore turn faces inside
 * out. Vertices must exist before a triangle names them, and Done comes last.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine::meshes {

namespace {

// Builders emit quads in any order; this keeps every triangle wound so that
// cross(b - a, c - a) points along the outward vertex normals, and drops
// triangles without area (the poles of a sphere).
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_->name = std::move(name); }

    // Returns the new vertex's index for use in Triangle and Quad. The normal may have any length;
    // a zero one stays zero.
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(SafeNormalize(n));
        mesh_->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_->positions;
        // The length of this cross product is twice the triangle's area, and its direction follows
        // the winding.
        const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) <= 1e-20f) return;
        const Vec3 n = mesh_->normals[a] + mesh_->normals[b] + mesh_->normals[c];
        // The sum of the three normals stands for outward, since on curved shapes they differ.
        // Swapping two corners reverses the winding.
        if (glm::dot(face, n) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    // Corners must run around the outline, as the split is along a-c. Each half is checked alone:
    // at the top of a sphere a and d coincide, so only the first half is kept.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // The quads between the vertices made so far as a grid of rows + 1
    // rows of columns + 1 each, row by row from the first vertex.
    void Grid(int rows, int columns) {
        // Vertices per row, one more than the quads. With 24 columns it is 25, so the quad at row
        // 1, column 2 joins 27, 52, 53 and 28.
        const auto row = static_cast<std::uint32_t>(columns + 1);
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r)
            for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c)
                Quad(r * row + c, (r + 1) * row + c, (r + 1) * row + c + 1, r * row + c + 1);
    }

    // Moves the mesh out and leaves mesh_ null, so the builder can't be used afterwards.
    std::shared_ptr<const Mesh> Done() { return std::move(mesh_); }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace

std::shared_ptr<const Mesh> Sphere(float radius, int segments, int rings) {
    // Three segments are the fewest that enclose a volume; two rings leave one circle between the
    // poles.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshBuilder m("Sphere");
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's place with u = 1 instead of 0; sharing vertices
        // there would squeeze the whole texture backwards into the last strip. The defaults give
        // 17 rows of 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            m.Vertex(n * radius, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    m.Grid(rings, segments);
    return m.Done();
}

// h holds half extents. Every face gets its own four vertices, 24 in all, because a corner shared
// by three faces would need three normals.
std::shared_ptr<const Mesh> Box(Vec3 h) {
    MeshBuilder m("Box");
    // Each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        // Builds the corner on a cube from -1 to 1, then scales per axis. For the +x face and h =
        // (2, 1, 3), corner(1, -1) is (1, -1, 1) * h = (2, -1, 3).
        auto corner = [&](float a, float b) { return (n + u * a + v * b) * h; };
        const auto i0 = m.Vertex(corner(-1, -1), n, {0, 0});
        const auto i1 = m.Vertex(corner(1, -1), n, {1, 0});
        const auto i2 = m.Vertex(corner(1, 1), n, {1, 1});
        const auto i3 = m.Vertex(corner(-1, 1), n, {0, 1});
        m.Quad(i0, i1, i2, i3);
    }
    return m.Done();
}

// The wall and the caps share no vertices: at the rim the wall's normals point sideways and the
// caps' along y, which keeps the edge sharp.
std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder m("Cylinder");
    const float half = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float phi = 2.0f * kPi * u;
        const Vec3 n{std::cos(phi), 0, std::sin(phi)};
        bottom.push_back(m.Vertex(n * radius + Vec3(0, -half, 0), n, {u, 0}));
        top.push_back(m.Vertex(n * radius + Vec3(0, half, 0), n, {u, 1}));
    }
    for (int s = 0; s < segments; ++s) m.Quad(bottom[s], top[s], top[s + 1], bottom[s + 1]);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{0, side, 0};
        const auto centre = m.Vertex({0, side * half, 0}, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec2 c{std::cos(phi), std::sin(phi)};
            // Maps the unit circle into the 0 to 1 texture square: angle 0 gives (1, 0.5).
            rim.push_back(m.Vertex({c.x * radius, side * half, c.y * radius}, n, c * 0.5f + 0.5f));
        }
        // Both caps list the rim in the same order; Triangle turns the upper one round.
        for (int s = 0; s < segments; ++s) m.Triangle(centre, rim[s], rim[s + 1]);
    }
    return m.Done();
}

std::shared_ptr<const Mesh> Torus(float ringRadius, float tubeRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    MeshBuilder m("Torus");
    for (int i = 0; i <= segments; ++i) {
        const float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 radial{std::cos(u), 0, std::sin(u)};
        for (int j = 0; j <= sides; ++j) {
            const float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
            // Points from the tube's centre line to its surface. With radii 1 and 0.25, v = 0 lies
            // 1.25 from the axis and v = pi lies 0.75 from it, facing inwards.
            const Vec3 n = radial * std::cos(v) + Vec3(0, std::sin(v), 0);
            m.Vertex(radial * ringRadius + n * tubeRadius, n,
                     {static_cast<float>(i) / static_cast<float>(segments),
                      static_cast<float>(j) / static_cast<float>(sides)});
        }
    }
    // The outer loop made the rows, so segments comes first. Both directions repeat their first
    // line of vertices to close the seam.
    m.Grid(segments, sides);
    return m.Done();
}

std::shared_ptr<const Mesh> Quad(Vec2 size) {
    MeshBuilder m("Quad");
    // Size is the full extent: (4, 2) spans x from -2 to 2 and z from -1 to 1.
    const Vec2 h = size * 0.5f;
    const Vec3 n{0, 1, 0};
    const auto a = m.Vertex({-h.x, 0, -h.y}, n, {0, 0});
    const auto b = m.Vertex({h.x, 0, -h.y}, n, {1, 0});
    const auto c = m.Vertex({h.x, 0, h.y}, n, {1, 1});
    const auto d = m.Vertex({-h.x, 0, h.y}, n, {0, 1});
    m.Quad(a, b, c, d);
    return m.Done();
}

}  // namespace engine::meshes
