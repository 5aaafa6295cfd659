#pragma once
// Triangle mesh data built in code. Shared, immutable once built.
// Winding: cross(b - a, c - a) of every triangle points along its outward
// normal. In this left-handed world that is clockwise on screen seen from
// outside, so an OpenGL renderer using the Camera matrices culls with
// glFrontFace(GL_CW). Positions and indices also feed mesh colliders
// (ColliderShape::vertices / indices). Degenerate triangles are left out.
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // triangles
};

namespace meshes {
std::shared_ptr<const Mesh> Sphere(float radius, int segments = 24, int rings = 16);
std::shared_ptr<const Mesh> Box(Vec3 halfExtents);
// Along y, centred on the origin.
std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments = 24);
// In the xz plane, centred on the origin.
std::shared_ptr<const Mesh> Torus(float ringRadius, float tubeRadius, int segments = 32, int sides = 10);
// In the xz plane facing +y.
std::shared_ptr<const Mesh> Quad(Vec2 size);
}  // namespace meshes

}  // namespace engine
