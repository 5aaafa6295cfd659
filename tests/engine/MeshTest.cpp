/*
 * Builds each kind of mesh and checks that it is usable: attribute arrays of equal length, indices
 * in range and in threes, unit normals, uvs from 0 to 1 and triangles facing outward. One test
 * body runs over a table of cases, each pairing a builder with a function that tells which way is
 * out at a surface point. Two further tests measure vertices against the size arguments and pass
 * segment counts too small to form a shape.
 */
#include "engine/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

using engine::Mesh;
using engine::Vec3;

namespace {

struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> build;
    // Where the outward side of a surface point lies (for the winding check).
    std::function<Vec3(Vec3 point, Vec3 normal)> outward;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, IsWellFormedAndWoundOutward) {
    const auto mesh = GetParam().build();
    ASSERT_TRUE(mesh);
    const auto n = mesh->positions.size();
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh->normals.size(), n);
    EXPECT_EQ(mesh->uvs.size(), n);
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // An assertion, not an expectation: the triangle loop below uses these indices without
    // checking them.
    for (auto i : mesh->indices) ASSERT_LT(i, n);
    for (const Vec3& normal : mesh->normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    for (const auto& uv : mesh->uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3 a = mesh->positions[mesh->indices[t]];
        const Vec3 b = mesh->positions[mesh->indices[t + 1]];
        const Vec3 c = mesh->positions[mesh->indices[t + 2]];
        // The cross product follows the order of the corners, so its direction shows the winding.
        // Zero length means the corners lie on a line, and normalizing it below would divide by
        // zero.
        const Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        const Vec3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(face, GetParam().outward(centroid, glm::normalize(face))), 0.0f) << "triangle " << t / 3;
    }
}

// For a sphere or box centred on the origin, the position of a surface point already leads
// outward.
Vec3 FromOrigin(Vec3 p, Vec3) { return p; }

// A cylinder needs the face normal to tell caps from sides: caps face along y, sides away from the
// axis. For the torus, out is away from the nearest point of the ring's centre circle: (0.25, 0,
// 0) - (0.23, 0, 0) = (0.02, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshTest,
    ::testing::Values(
        MeshCase{"Sphere", [] { return engine::meshes::Sphere(0.12f, 12, 8); }, FromOrigin},
        MeshCase{"Box", [] { return engine::meshes::Box({1, 0.5f, 2}); }, FromOrigin},
        MeshCase{"Cylinder", [] { return engine::meshes::Cylinder(0.3f, 2.0f, 10); },
                 [](Vec3 p, Vec3 n) { return std::abs(n.y) > 0.5f ? Vec3(0, p.y, 0) : Vec3(p.x, 0, p.z); }},
        MeshCase{"Torus", [] { return engine::meshes::Torus(0.23f, 0.02f, 16, 8); },
                 [](Vec3 p, Vec3) { return p - 0.23f * glm::normalize(Vec3(p.x, 0, p.z)); }},
        MeshCase{"Quad", [] { return engine::meshes::Quad({2, 3}); }, [](Vec3, Vec3) { return Vec3(0, 1, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShapes, SurfacesLieWhereTheirParametersSay) {
    const auto sphere = engine::meshes::Sphere(0.12f);
    for (const Vec3& p : sphere->positions) EXPECT_NEAR(glm::length(p), 0.12f, 1e-5f);
    const auto torus = engine::meshes::Torus(0.23f, 0.02f);
    for (const Vec3& p : torus->positions) {
        const float ring = glm::length(glm::vec2(p.x, p.z));
        // In the tube's cross-section each vertex lies 0.02 from the centre circle.
        EXPECT_NEAR(glm::length(glm::vec2(ring - 0.23f, p.y)), 0.02f, 1e-5f);
    }
    const auto box = engine::meshes::Box({1, 0.5f, 2});
    for (const Vec3& p : box->positions) {
        // The box arguments are half sizes, so x runs from -1 to 1.
        EXPECT_FLOAT_EQ(std::abs(p.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(p.y), 0.5f);
        EXPECT_FLOAT_EQ(std::abs(p.z), 2.0f);
    }
    const auto cylinder = engine::meshes::Cylinder(0.3f, 2.0f);
    // The cylinder's 2.0 is its full height, which puts the caps at y = -1 and 1.
    for (const Vec3& p : cylinder->positions) EXPECT_LE(std::abs(p.y), 1.0f + 1e-6f);
}

TEST(MeshShapes, TooFewSegmentsAreRaisedToAValidMesh) {
    // Zero and negative counts must still give triangles.
    const auto sphere = engine::meshes::Sphere(1.0f, 0, -1);
    EXPECT_FALSE(sphere->indices.empty());
    const auto torus = engine::meshes::Torus(1.0f, 0.1f, 1, 1);
    EXPECT_FALSE(torus->indices.empty());
}

}  // namespace
