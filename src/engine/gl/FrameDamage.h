#pragma once
// Where a frame's pixels can differ from the last one's. Each frame the
// renderer describes everything it draws over the static layer, in order:
// each mesh with what decides its pixels (mesh, model matrix, surface) and
// each quad of the sprites and the canvas with its four vertices, every one
// with the screen box it can cover. Compared with the last frame's, a
// thing drawn differently, added or gone damages its old and its new box;
// outside the damage every pixel is covered by the same things drawn the
// same way in the same order, so the last frame's pixels are this one's and
// only the damage needs drawing again (under a scissor).
//
// A frame between throws changes in a few small places (the turning props,
// the waiting ball, a counter), and on a software rasteriser shading the
// net and the canvas whole again each frame was half of its cost.
// Render thread; no GL calls.
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/gl/SceneShader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::gl {

class FrameDamage {
public:
    // Pixels, origin at the bottom-left.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
        bool Meets(const Box& o) const {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
    };
    // Boxes beyond this many are merged into fewer: every box draws all the
    // frame's calls again.
    static constexpr std::size_t kMaxBoxes = 4;

    // A new frame of this size; the things of the last one are kept to compare.
    void Begin(int width, int height);
    // A mesh drawn with `viewProj`; `boundsMin`/`boundsMax` hold every vertex
    // as the vertex stage places it, in object space. `id` pairs it with the
    // last frame's (its renderer).
    // Returns the screen box it can cover.
    Box AddMesh(const void* id, const std::shared_ptr<const Mesh>& mesh, const Mat4& model, const SurfaceParams& surface,
                 Vec3 boundsMin, Vec3 boundsMax, const Mat4& viewProj);
    // The screen box an object-space box drawn with `toClip` can cover (in
    // this frame's size).
    Box Project(Vec3 boundsMin, Vec3 boundsMax, const Mat4& toClip) const;
    // Pixels this frame differs in besides what is compared (the layer drawn
    // again there).
    void AddDamage(const Box& box) { extra_.push_back(box); }
    // Merges boxes that overlap or lie close, then down to kMaxBoxes.
    static void MergeBoxes(std::vector<Box>& boxes);
    // Quad `index` of `group` (the sprites of one kind, the canvas): its four
    // vertices, `floats` numbers each, positions first, drawn with `matrix`.
    void AddQuad(int group, std::size_t index, const float* vertices, std::size_t floats, const Mat4& matrix);
    // The boxes where this frame differs from the last one, merged and within
    // the frame; empty when the frames are the same. The things of this frame
    // become the last frame's.
    const std::vector<Box>& Compare();
    const std::vector<Box>& boxes() const { return boxes_; }
    // The pixels the boxes cover.
    std::size_t damagedPixels() const;

private:
    struct Thing {
        std::uint64_t group = 0;
        std::uintptr_t key = 0;
        std::size_t first = 0, count = 0;  // its numbers in `numbers`
        Box box;                           // empty when it covers no pixel
    };
    struct Frame {
        std::vector<Thing> things;
        std::vector<float> numbers;
        std::vector<std::shared_ptr<const Mesh>> meshes;  // so no other mesh can take a compared one's address
        int width = 0, height = 0;
    };
    Box Project(const Vec3* points, std::size_t count, const Mat4& toClip) const;
    void Damage(const Box& box);

    Frame now_, last_;
    std::vector<Box> boxes_, extra_;
};

}  // namespace engine::gl
