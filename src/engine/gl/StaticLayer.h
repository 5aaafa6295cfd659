#pragma once
// The opaque meshes that stood still, drawn once into a framebuffer of their
// own (colour, depth and stencil, at the frame's size and sample count) and
// copied into each frame while the camera and each of those meshes stay
// exactly as they were: a frame then shades only what moves. Between throws
// nearly the whole court stands still, and on a software rasteriser shading
// the court is most of a frame's cost.
//
// Opaque drawing writes each pixel's nearest surface whatever the order, so
// a frame built on the layer has the pixels of one drawn whole. That holds
// as long as a mesh's picture depends only on what is compared here (mesh,
// model matrix, surface, the pass's view): a surface that changed with time
// alone would need its time compared too.
//
// A mesh joins the layer when it is drawn, once it has been drawn unchanged
// for kSettleFrames frames, under a camera that stood still as long or that
// has just jumped from a still view (to the next ball); any change to a mesh
// in the layer, or to the view, drops the layer. A mesh that settles while
// the layer stands is drawn with each frame until the layer is drawn again:
// taking it in would cost a whole frame's shading, more than a ball or a
// cursor costs in all the frames it waits. Render thread, with the
// renderer's context current.
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/gl/FrameTarget.h"
#include "engine/gl/SceneShader.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::gl {

class StaticLayer {
public:
    // What every mesh of the frame is drawn under.
    struct View {
        Mat4 viewProj{1};
        Vec3 eye{0, 0, 0};
        Color background{0, 0, 0, 1};
        int width = 0, height = 0, samples = 1;
        bool mirrored = false;  // the frame has the reflection pass
        bool operator==(const View&) const = default;
    };
    // One opaque mesh as the frame draws it. `id` tells one drawn object
    // from another across frames; the mesh is held so its address cannot
    // pass to another mesh while it is compared.
    struct Item {
        const void* id = nullptr;
        std::shared_ptr<const Mesh> mesh;
        Mat4 model{1};
        SurfaceParams surface;
        // The layer is of no use without it (the reflecting floor, which
        // every mirrored mesh is seen through): until it has settled too,
        // frames start cleared.
        bool required = false;
    };
    // How a frame starts.
    enum class Start {
        Clear,    // no layer: clear the frame and draw every item
        Reuse,    // copy the layer in; draw the items not in it
        Rebuild,  // clear the layer, draw the items in it into it, then as Reuse
    };
    // Frames a mesh must be drawn unchanged before it joins the layer: a
    // ball at rest between two bounces does not make the layer be redrawn.
    static constexpr int kSettleFrames = 2;

    StaticLayer() = default;
    StaticLayer(const StaticLayer&) = delete;
    StaticLayer& operator=(const StaticLayer&) = delete;

    // Decides how this frame starts from its view and opaque items (in the
    // order they are drawn), and which items the layer holds: inLayer(i)
    // after the call. Remembers the frame for the next one.
    Start Plan(const View& view, const std::vector<Item>& items);
    bool inLayer(std::size_t item) const { return inLayer_[item] != 0; }

    // Binds the layer's framebuffer (made or resized to the view) and
    // clears it to the background, for a Rebuild: all of it, or only `box`
    // (x, y, width, height; the scissor test is left on it), to draw the
    // layer's meshes again there alone.
    void BeginRebuild(const int* box = nullptr);
    // After a Plan that gave Rebuild: the meshes by which the new layer
    // differs from the one its framebuffer holds (gone from it or drawn
    // otherwise there: as drawn there; new to it: as drawn now), when that
    // one was drawn under the same view; false when it must be drawn whole.
    // Drawing the layer again only where these can cover gives the pixels of
    // one drawn whole (a single sample, no reflection: see GlRenderer).
    bool Changes(std::vector<Item>& changed) const;
    // The framebuffer holds the planned layer as it is (what Changes gave
    // covers no pixel).
    void TakeAsDrawn() {
        drawn_ = layer_;
        drawnView_ = view_;
        drawnValid_ = true;
    }
    // Copies the layer's colour, depth and stencil into `target`, a
    // FrameTarget with depth of the same size and sample count: the whole
    // of it, or only the pixels of `box` (x, y, width, height).
    void CopyInto(unsigned target, const int* box = nullptr) const;
    // Counts the layers planned (a Rebuild): the layer is the same while this is.
    long rebuilds() const { return rebuilds_; }

private:
    struct Seen {
        Item item;
        int unchangedFrames = 0;  // frames in a row it was drawn as now, counting this one
        std::size_t index = 0;    // its place in the frame's items
    };
    static bool SameDrawing(const Item& a, const Item& b);

    View view_;          // the view the layer was drawn under
    bool valid_ = false;
    std::vector<Seen> layer_;  // sorted by id
    View lastView_;
    bool haveLastView_ = false;
    int stillFrames_ = 0;      // frames in a row under lastView_
    std::vector<Seen> last_;   // the last frame's items, sorted by id
    std::vector<Seen> now_;    // scratch for this frame's
    std::vector<char> inLayer_;
    FrameTarget target_{true};
    long rebuilds_ = 0;
    std::vector<Seen> drawn_;  // what the framebuffer holds, sorted by id
    View drawnView_;
    bool drawnValid_ = false;
};

}  // namespace engine::gl
