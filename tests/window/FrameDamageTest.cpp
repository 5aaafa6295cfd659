// Where a frame differs from the last one: each case draws a first frame,
// then a second one changed in one way, and checks the boxes the second
// frame gives (none when nothing changed; the old and the new place of what
// moved; the whole frame where the drawing may reach anywhere).
#include "engine/gl/FrameDamage.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Mat4;
using engine::Vec3;
using engine::gl::FrameDamage;
using Box = FrameDamage::Box;

// Powers of two, so pixels map to clip space and back exactly.
constexpr int kWidth = 256;
constexpr int kHeight = 128;

// Pixels to clip space, so an object-space unit is a pixel.
const Mat4 kPixels = glm::ortho(0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight), -1.0f, 1.0f);

struct Drawn {
    Vec3 at{0, 0, 0};  // a 10-pixel square mesh's corner
    engine::Color color{1, 1, 1, 1};
    std::vector<float> quad;  // one canvas quad's vertices, when drawn
    int width = kWidth;
};

const auto kMesh = std::make_shared<const engine::Mesh>();
const int kRenderer = 0;

std::vector<float> Quad(float x, float y, float size, float alpha) {
    std::vector<float> v;
    for (const auto& [cx, cy] : {std::pair{x, y}, {x + size, y}, {x, y + size}, {x + size, y + size}})
        v.insert(v.end(), {cx, cy, 0, 0, 0, 1, 1, 1, alpha, 0, size, size});
    return v;
}

void Draw(FrameDamage& damage, const Drawn& d, const Mat4& viewProj = kPixels) {
    damage.Begin(d.width, kHeight);
    engine::gl::SurfaceParams surface;
    surface.color = d.color;
    damage.AddMesh(&kRenderer, kMesh, glm::translate(Mat4(1), d.at), surface, {0, 0, 0}, {10, 10, 0}, viewProj);
    if (!d.quad.empty()) damage.AddQuad(3, 0, d.quad.data(), 12, kPixels);
}

TEST(FrameDamage, BoxesCoverWhatChangedBetweenTwoFrames) {
    const Drawn first{{20, 20, 0}, {1, 1, 1, 1}, Quad(150, 50, 20, 1)};
    struct Case {
        std::string change;
        Drawn second;
        std::vector<Box> boxes;
    };
    Drawn moved = first, tinted = first, faded = first, noQuad = first, far = first, resized = first;
    moved.at = {24, 20, 0};
    tinted.color = {1, 0, 0, 1};
    faded.quad = Quad(150, 50, 20, 0.5f);
    noQuad.quad.clear();
    far.at = {120, 60, 0};
    resized.width = kWidth / 2;
    // Two pixels' margin around each drawing.
    const std::vector<Case> cases{
        {"nothing", first, {}},
        {"the mesh moved 4 pixels: old and new place, one box", moved, {{18, 18, 18, 14}}},
        {"the mesh's colour", tinted, {{18, 18, 14, 14}}},
        {"the quad's alpha", faded, {{148, 48, 24, 24}}},
        {"the quad gone", noQuad, {{148, 48, 24, 24}}},
        // Far apart: two boxes, not their union.
        {"the mesh moved far", far, {{18, 18, 14, 14}, {118, 58, 14, 14}}},
        {"the frame's size", resized, {{0, 0, kWidth / 2, kHeight}}},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        Draw(damage, first);
        damage.Compare();
        Draw(damage, c.second);
        EXPECT_EQ(damage.Compare(), c.boxes) << c.change;
    }
}

TEST(FrameDamage, TheFirstFrameAndAMeshBehindTheEyeAreDrawnWhole) {
    FrameDamage damage;
    const Drawn d{{20, 20, 0}, {1, 1, 1, 1}, {}};
    Draw(damage, d);
    EXPECT_EQ(damage.Compare(), (std::vector<Box>{{0, 0, kWidth, kHeight}}));
    // A perspective view with the mesh straddling the eye: its image may reach anywhere.
    const Mat4 view = glm::perspective(1.0f, 2.0f, 0.1f, 100.0f) * glm::lookAt(Vec3{25, 25, 0}, {25, 25, -1}, {0, 1, 0});
    Draw(damage, d, view);
    damage.Compare();
    Drawn moved = d;
    moved.at = {21, 20, 0};
    Draw(damage, moved, view);
    EXPECT_EQ(damage.Compare(), (std::vector<Box>{{0, 0, kWidth, kHeight}}));
}

TEST(FrameDamage, ManyBoxesMergeByClosenessThenDownToTheMost) {
    // A row of glyph-sized boxes a pixel apart is one box.
    std::vector<Box> row;
    for (int i = 0; i < 40; ++i) row.push_back({i * 11, 0, 10, 12});
    FrameDamage::MergeBoxes(row);
    EXPECT_EQ(row, (std::vector<Box>{{0, 0, 439, 12}}));
    // Boxes far apart stay apart up to kMaxBoxes; beyond, the nearest merge.
    std::vector<Box> apart;
    for (int i = 0; i < 6; ++i) apart.push_back({i * 300, i * 10, 10, 10});
    FrameDamage::MergeBoxes(apart);
    ASSERT_EQ(apart.size(), FrameDamage::kMaxBoxes);
    std::size_t covered = 0;
    for (const Box& b : apart) covered += static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    EXPECT_LT(covered, std::size_t{3 * 310 * 30});  // no union of all six
    for (int i = 0; i < 6; ++i) {
        bool inside = false;
        for (const Box& b : apart)
            inside = inside || (b.x <= i * 300 && b.y <= i * 10 && b.x + b.width >= i * 300 + 10 &&
                                b.y + b.height >= i * 10 + 10);
        EXPECT_TRUE(inside) << "box " << i << " is covered by the merged ones";
    }
}

}  // namespace
