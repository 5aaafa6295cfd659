#pragma once
// The renderer, for desktop OpenGL 3.3 core and OpenGL ES 3.0 alike (the
// calls and shaders are kept within what both have). Each
// Render draws the main camera's view of the scene into an offscreen
// framebuffer the size of the engine's screen, then the user interface and
// the overlay (the immediate-mode GUI) on top, and copies it to the window
// (unless told there is none); Screenshot and ReadFrame read that
// framebuffer, so they always see the last whole frame.
//
// Per frame: the planar reflection pass (when a surface the reflection test
// accepts is active), opaque meshes (those that stood still copied in from
// the StaticLayer, the rest drawn), ball shadows, transparent meshes far to
// near, particles, 3D texts, the canvas. GL objects are made at Init, when a
// mesh is first drawn, and when the screen size changes; never per frame.
//
// Created, used and destroyed on the thread that owns the current GL
// context, with that context current. The glyph source must outlive it.
#include "engine/RenderBackend.h"
#include "engine/gl/FrameDamage.h"
#include "engine/gl/FrameTarget.h"
#include "engine/gl/StaticLayer.h"
#include "engine/gl/WarmDraw.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Log;
class MeshRenderer;
struct Mesh;
}  // namespace engine

namespace engine::gl {

class GlyphSource;
class GlMeshCache;
class GlyphAtlas;
class QuadBatch;
class SceneShader;
class ShaderWarmer;
class TextLayout;
class UiPainter;
class WorldSprites;

class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(GlyphSource& glyphs);
    ~GlRenderer() override;

    // False with a reason when the context lacks what the renderer needs.
    // `wantedSamples`: samples per pixel, 0 to choose by the renderer (see
    // ChooseSamples).
    bool Init(int wantedSamples, std::string& error);
    // The samples per pixel to draw with: `wanted` when asked (within what
    // the driver offers), else one on a software rasteriser, where four
    // multiply the frame's cost and the surfaces' lines are filtered in the
    // shaders anyway, and four on a GPU.
    static int ChooseSamples(const char* rendererName, int wanted, int maxSamples);
    static bool IsSoftwareRasterizer(const char* rendererName);
    void Render(Engine& engine) override;
    // Draws the scene once as a frame would, shows nothing and waits until
    // the drawing is done. Called before the first frame: a driver compiles
    // a shader for each state on its first draw (llvmpipe: with LLVM, after
    // reading its shader cache from disk), and the meshes, the texts' glyphs
    // and the framebuffers are made; so the frames of play wait on none of
    // it. A screenshot still needs a frame drawn by Render. With a
    // `warmer`, the shaders the frame draws are first handed out to it, and
    // those its workers do not take are drawn here (ShaderWarmer).
    void Warm(Engine& engine, ShaderWarmer* warmer = nullptr);
    // The shaders the scene's next frame compiles, each once, in the order
    // the frame first draws them.
    std::vector<WarmDraw> FirstDraws(Engine& engine);
    // Draws one of them, a triangle into the frame's framebuffer at this
    // size in the state the frame draws it in, so the driver compiles it
    // (and keeps it in its shader cache). The next Render clears the frame.
    void DrawWarm(const WarmDraw& draw, int width, int height);
    bool Screenshot(const std::string& path) override;

    // Whether an object's surface mirrors the scene (the game decides which
    // component marks it). Unset: no reflections.
    void SetReflectionTest(std::function<bool(const GameObject&)> test) { reflects_ = std::move(test); }
    // Drawn last, into the frame (the immediate-mode GUI).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }
    // The window's drawable size in pixels, when it differs from the screen.
    void SetWindowSize(int width, int height) { windowWidth_ = width; windowHeight_ = height; }
    // Samples per pixel of the drawing framebuffer (1: none); known after Init.
    int samples() const { return samples_; }
    // The context and the sample count, for the log ("OpenGL ES 3.2 Mesa … on llvmpipe …, 1 sample per pixel").
    const std::string& description() const { return description_; }
    // Whether opaque meshes that stand still are kept in a layer of their
    // own and copied in (the default), or every mesh is drawn every frame.
    // The pictures are the same either way.
    void SetStaticLayer(bool on) { staticLayer_ = on; }
    // Frames drawn so far that started from the layer's copy.
    long framesFromLayer() const { return framesFromLayer_; }
    // Whether a frame on the layer draws only where it differs from the
    // last one (the default), its sprites, canvas and moving meshes compared
    // with the last frame's, or the whole frame. The pictures are the same
    // either way.
    void SetDamageTracking(bool on) { damageTracking_ = on; }
    // Frames drawn so far only where they differed from the last one (none
    // when nothing did).
    long framesInPart() const { return framesInPart_; }
    // Times the layer was drawn again only where it changed, so far.
    long layersRepaired() const { return layersRepaired_; }
    // False when the context has no window to copy frames to (offscreen).
    void SetPresent(bool present) { present_ = present; }
    // Copies the last whole frame to the window again (an exposed window
    // while no frame is drawn); false before the first frame or offscreen.
    bool PresentLastFrame();
    // The last whole frame as RGBA bytes, rows bottom-up (GL's order), and
    // its size; false before the first frame.
    bool ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    // The last whole frame as 0xAARRGGBB pixels (alpha 0xFF), rows from the
    // top, straight into `argb`, which holds `capacity` pixels: the driver
    // gives the channels in that order (no pass over the pixels here), and
    // the rows are swapped in place (and alpha set). False before the first frame, or (with
    // the size set) when `capacity` is too small.
    bool ReadFrameArgb(std::uint32_t* argb, std::size_t capacity, int& width, int& height);
    // The size of the last whole frame; false before the first frame.
    bool FrameSize(int& width, int& height) const;
    // The part of a drawn `width` x `height` frame that the picture shows
    // enlarged `zoom` times (at least 1) about its centre and then moved by
    // `shift` pixels: {x0, y0, x1, y1}, held inside the frame.
    static void ZoomedSource(int width, int height, float zoom, Vec2 shift, int source[4]);
    // Whether a buffer for zooming the frame as it is read is held (only
    // while the camera's picture is zoomed, from its first read on).
    bool holdsZoomedCopy() const { return zoomScratch_.capacity() > 0; }

private:
    struct DrawItem {
        const MeshRenderer* renderer;
        float depth;
        Mat4 model;
        SurfaceParams surface;
        FrameDamage::Box screen{0, 0, -1, -1};  // what it can cover, when known (width >= 0)
    };
    // Which of the opaque items a DrawMeshes call draws.
    enum class DrawOnly { All, Layer, OutsideLayer };
    // What every mesh of a frame is drawn under.
    struct Pass {
        Mat4 viewProj;
        Vec3 eye;
        float time;
        float mirrorPlane;  // the reflecting surface's height, when there is one
    };
    // Where the sprites and the canvas end in the frame's quads, in the
    // order drawn, and the canvas's matrix.
    struct Sprites {
        std::size_t shadows = 0, particles = 0, texts = 0, canvas = 0;
        Mat4 canvasMatrix{1};
    };
    void EnsureTarget(int width, int height);
    // Records what this frame draws beside the layer for the next frame and
    // compares it with the last one's (damage_.boxes()); true when only
    // those boxes need drawing.
    bool PlanDamage(const Pass& pass, StaticLayer::Start start, bool targetKept, const Sprites& sprites);
    // Ball shadows, transparent meshes, particles and 3D texts (`world`), then the canvas.
    void DrawOverOpaque(const Pass& pass, bool world, const Sprites& sprites);
    void CollectMeshes(Engine& engine);
    StaticLayer::Start PlanStart(const StaticLayer::View& view);
    void DrawMeshes(const std::vector<DrawItem>& items, const float* mirrorPlane, DrawOnly only = DrawOnly::All);
    // The opaque world: with a reflecting surface, the `mirrored` items
    // turned over under it and the surface over them; then the `upright` ones.
    void DrawOpaque(const Pass& pass, DrawOnly mirrored, DrawOnly upright);
    // The pixels (x, y, width, height) the mirror images of the opaque
    // meshes outside the layer can cover; false when none.
    bool MirroredMoversBox(const Pass& pass, int width, int height, int box[4]);
    // Where the last whole frame is: the resolved copy when multisampled.
    unsigned shownFbo() const;
    // Reads the last frame, zoomed as shown when the camera's picture is,
    // as 32-bit pixels of `format` (red and blue swapped when asked) into
    // `out`, rows top-down when asked, every pixel or'ed with `orMask`;
    // false when it was not zoomed and nothing was read.
    bool ReadZoomed(unsigned format, bool swapRedBlue, unsigned char* out, bool topDown, std::uint32_t orMask);
    // Copies the last frame to the window as shown.
    void Present();

    GlyphSource* glyphSource_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> text_;
    std::unique_ptr<SceneShader> shader_;
    std::unique_ptr<QuadBatch> quads_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<WorldSprites> sprites_;
    std::function<bool(const GameObject&)> reflects_;
    std::function<void()> overlay_;
    std::vector<DrawItem> opaque_, transparent_, mirrors_;
    std::unique_ptr<StaticLayer> layer_;
    std::vector<StaticLayer::Item> layerItems_;
    std::shared_ptr<const Mesh> warmMesh_;  // DrawWarm's triangle
    bool staticLayer_ = true;
    long framesFromLayer_ = 0;
    FrameDamage damage_;
    bool damageTracking_ = true;
    long framesInPart_ = 0;
    long layersRepaired_ = 0;
    bool lastWasLayered_ = false;  // the last frame was built on the layer
    long layerDrawings_ = 0;       // the layer drawn whole, counted
    long lastLayerDrawings_ = -1, lastAtlasClears_ = -1;
    // This frame's layer is the one drawn before, drawn again in repairs_
    // only where changed_ differ.
    bool repairing_ = false;
    const FrameDamage::Box* drawWithin_ = nullptr;  // meshes that cannot cover it are not drawn
    std::vector<FrameDamage::Box> repairs_;
    std::vector<StaticLayer::Item> changed_;
    // Drawn into, and (when multisampled) resolved into: what is shown and read back.
    FrameTarget frame_{true};
    FrameTarget resolved_{false};
    // The camera's zoom of the last frame (Camera::drawZoom): the part of
    // the frame shown, and where a read puts the frame before zooming it.
    bool zoomedView_ = false;
    int zoomedSource_[4] = {0, 0, 0, 0};
    std::vector<std::uint32_t> zoomScratch_;
    std::vector<int> zoomColumns_;
    bool copiesMultisampled_ = false;  // a framebuffer blit may write a multisampled one (not on ES)
    bool readsBgra_ = false;  // the driver reads GL_BGRA (desktop GL; ES with GL_EXT_read_format_bgra)
    int samples_ = 1;
    std::string description_;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool present_ = true;
    long framesDrawn_ = 0;
    Log* log_ = nullptr;  // the engine's, from the first Render on
};

}  // namespace engine::gl
