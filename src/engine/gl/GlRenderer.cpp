#include "engine/gl/GlRenderer.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/PngFile.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/SceneShader.h"
#include "engine/gl/ShaderWarmer.h"
#include "engine/gl/StaticLayer.h"
#include "engine/gl/TextLayout.h"
#include "engine/gl/UiPainter.h"
#include "engine/gl/WorldSprites.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace engine::gl {

namespace {

// How much of the mirrored scene shows through a reflecting floor.
constexpr float kReflectivity = 0.28f;
// Smooths the edges of the ring, the pole and the court lines on a GPU.
constexpr int kGpuSamples = 4;
// Mesh copies no object holds any more are freed this often.
constexpr long kCollectEvery = 300;

// The material must not be null; CollectMeshes has already dropped renderers without one. The
// second arguments are the values used when a material does not set the property.
SurfaceParams ParamsOf(const MeshRenderer& r) {
    const Material& m = *r.material;
    SurfaceParams s;
    s.color = m.GetColor("_Color");
    s.emission = m.GetColor("_Emission", {0, 0, 0, 0});
    s.gloss = m.GetFloat("_Glossiness", 0.2f);
    s.offset = m.GetTextureOffset("_MainTex");
    s.pattern = ResolvePattern(r.gameObject(), m);
    return s;
}

// The top of the surface in world space: the highest corner of its bounds.
float SurfaceTop(const MeshRenderer& r) {
    // Any vertex is higher than this start value, even when the whole surface lies below zero.
    float top = -std::numeric_limits<float>::infinity();
    const Mat4 m = r.transform().localToWorld();
    for (const Vec3& p : r.mesh->positions) top = std::max(top, Vec3(m * Vec4(p, 1)).y);
    return top;
}

// The world turned over about the horizontal plane at height y.
Mat4 MirrorAbout(float y) {
    return glm::translate(Mat4(1), {0, y, 0}) * glm::scale(Mat4(1), {1, -1, 1}) * glm::translate(Mat4(1), {0, -y, 0});
}

// The states meshes and quads are drawn in. A software rasteriser compiles
// a program again for each state it is drawn in, so DrawWarm sets these very
// ones (the depth test, the depth mask and blending make the difference).
void OpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

void MirrorOverlayState() {
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, 1.0f - kReflectivity);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ONE, GL_ZERO);
}

// Transparent meshes, the world's sprites and the canvas.
void BlendedState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// Each 8-bit channel of p and q mixed, q's share f / 256 (f in 0..256).
inline std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t even = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t odd = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return even | (odd << 8);
}

// Stretches the `source` part {x0, y0, x1, y1} of a `w` x `h` frame of
// 32-bit pixels (rows bottom-up, as GL reads them) over the whole of `out`,
// each pixel filtered between the four nearest, as a linear blit of that
// part would; `out`'s rows top-down when asked, each pixel or'ed with
// `orMask`. On a software rasteriser a blit is a textured quad run on every
// core (6 to 7 ms of CPU at 540x960, its shader compiled again for each
// context); this pass is a fraction of that.
void StretchPixels(const std::uint32_t* in, unsigned char* out, int w, int h, const int source[4], bool topDown,
                   std::uint32_t orMask, std::vector<int>& columns) {
    const float sx = static_cast<float>(source[2] - source[0]) / static_cast<float>(w);
    const float sy = static_cast<float>(source[3] - source[1]) / static_cast<float>(h);
    // Where an output pixel's centre falls, between which two pixels and how far.
    const auto place = [](float at, int last, int& low, std::uint32_t& f) {
        at = std::clamp(at, 0.0f, static_cast<float>(last));
        low = std::min(static_cast<int>(at), std::max(last - 1, 0));
        f = static_cast<std::uint32_t>(std::lround((at - static_cast<float>(low)) * 256.0f));
    };
    columns.resize(static_cast<std::size_t>(w) * 2);
    for (int x = 0; x < w; ++x) {
        int low = 0;
        std::uint32_t f = 0;
        place(static_cast<float>(source[0]) + (static_cast<float>(x) + 0.5f) * sx - 0.5f, w - 1, low, f);
        columns[2 * x] = low;
        columns[2 * x + 1] = static_cast<int>(f);
    }
    const int right = w > 1 ? 1 : 0;
    const std::size_t stride = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) {
        int low = 0;
        std::uint32_t fy = 0;
        place(static_cast<float>(source[1]) + (static_cast<float>(y) + 0.5f) * sy - 0.5f, h - 1, low, fy);
        const std::uint32_t* r0 = in + static_cast<std::size_t>(low) * stride;
        const std::uint32_t* r1 = in + static_cast<std::size_t>(std::min(low + 1, h - 1)) * stride;
        unsigned char* row = out + static_cast<std::size_t>(topDown ? h - 1 - y : y) * stride * 4;
        for (int x = 0; x < w; ++x) {
            const int x0 = columns[2 * x];
            const auto fx = static_cast<std::uint32_t>(columns[2 * x + 1]);
            const std::uint32_t v = Mix(Mix(r0[x0], r0[x0 + right], fx), Mix(r1[x0], r1[x0 + right], fx), fy) | orMask;
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &v, 4);
        }
    }
}

bool HasGlExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace

bool GlRenderer::IsSoftwareRasterizer(const char* rendererName) {
    if (!rendererName) return false;
    const std::string_view name(rendererName);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer", "GDI Generic"})
        if (name.find(software) != std::string_view::npos) return true;
    return false;
}

int GlRenderer::ChooseSamples(const char* rendererName, int wanted, int maxSamples) {
    const int chosen = wanted > 0 ? wanted : IsSoftwareRasterizer(rendererName) ? 1 : kGpuSamples;
    return std::clamp(chosen, 1, std::max(1, maxSamples));
}

// Only the address is kept, and Init reads through it, so the glyph source must outlive this call.
GlRenderer::GlRenderer(GlyphSource& glyphs) : glyphSource_(&glyphs) {}

GlRenderer::~GlRenderer() {
}

unsigned GlRenderer::shownFbo() const { return samples_ > 1 ? resolved_.fbo() : frame_.fbo(); }

bool GlRenderer::Init(int wantedSamples, std::string& error) {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if (version < (desktop ? 33 : 30)) {
        error = std::string(desktop ? "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context gives OpenGL "
                                    : "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context gives OpenGL ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    readsBgra_ = desktop || HasGlExtension("GL_EXT_read_format_bgra");
    copiesMultisampled_ = desktop;
    meshes_ = std::make_unique<GlMeshCache>();
    atlas_ = std::make_unique<GlyphAtlas>(*glyphSource_);
    text_ = std::make_unique<TextLayout>(*atlas_);
    shader_ = std::make_unique<SceneShader>();
    quads_ = std::make_unique<QuadBatch>();
    ui_ = std::make_unique<UiPainter>(*text_);
    sprites_ = std::make_unique<WorldSprites>(*text_);
    layer_ = std::make_unique<StaticLayer>();
    if (!shader_->Init(error)) {
        error = "scene shader: " + error;
        return false;
    }
    if (!quads_->Init(error)) {
        error = "quad shader: " + error;
        return false;
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* versionName = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    samples_ = ChooseSamples(rendererName, wantedSamples, static_cast<int>(maxSamples));
    description_ = std::string(desktop ? "OpenGL " : "") + (versionName ? versionName : "OpenGL") + " on " +
                   (rendererName ? rendererName : "an unnamed renderer") + ", " + std::to_string(samples_) +
                   (samples_ == 1 ? " sample" : " samples") + " per pixel";
    opaque_.reserve(256);
    layerItems_.reserve(256);
    transparent_.reserve(64);
    mirrors_.reserve(4);
    return true;
}

void GlRenderer::EnsureTarget(int width, int height) {
    frame_.Resize(width, height, samples_);
    // One sample is shown and read straight from where it is drawn.
    if (samples_ > 1) resolved_.Resize(width, height, 1);
}

void GlRenderer::CollectMeshes(Engine& engine) {
    opaque_.clear();
    transparent_.clear();
    mirrors_.clear();
    const Camera* camera = Camera::main(engine.scene());
    const Vec3 eye = camera ? camera->transform().position() : Vec3{0, 0, 0};
    for (const auto& o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* r = o->GetComponent<MeshRenderer>();
        if (!r || !r->enabled() || !r->mesh || !r->material || r->mesh->indices.empty()) continue;
        const DrawItem item{r, glm::length(o->transform().position() - eye),
                            glm::scale(r->transform().localToWorld(), r->drawScale), ParamsOf(*r)};
        if (reflects_ && reflects_(*o)) mirrors_.push_back(item);
        else if (item.surface.color.a < 0.999f || item.surface.pattern == SurfacePattern::Net)
            transparent_.push_back(item);
        else opaque_.push_back(item);
    }
    // Near first, so hidden fragments fail the depth test before shading.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void GlRenderer::DrawMeshes(const std::vector<DrawItem>& items, const float* mirrorPlane, DrawOnly only) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (only != DrawOnly::All && layer_->inLayer(i) != (only == DrawOnly::Layer)) continue;
        const DrawItem& item = items[i];
        if (drawWithin_ && item.screen.width >= 0 && !item.screen.Meets(*drawWithin_)) continue;
        Mat4 model = item.model;
        if (mirrorPlane) model = MirrorAbout(*mirrorPlane) * model;
        shader_->Draw(meshes_->Get(item.renderer->mesh), model, item.surface);
    }
}

StaticLayer::Start GlRenderer::PlanStart(const StaticLayer::View& view) {
    // Without a camera there is nothing to hold. OpenGL ES copies nothing
    // into a multisampled framebuffer. The movers' mirror images are drawn
    // again within a scissor box, and llvmpipe leaves some samples of a
    // multisampled box's edge pixels undrawn.
    if (!staticLayer_ || opaque_.empty() || (view.samples > 1 && (!copiesMultisampled_ || view.mirrored)))
        return StaticLayer::Start::Clear;
    layerItems_.clear();
    for (const DrawItem& item : opaque_)
        layerItems_.push_back({item.renderer, item.renderer->mesh, item.model, item.surface});
    // After the opaque meshes, so the layer's item numbers are theirs.
    for (const DrawItem& item : mirrors_)
        layerItems_.push_back({item.renderer, item.renderer->mesh, item.model, item.surface, true});
    return layer_->Plan(view, layerItems_);
}

void GlRenderer::DrawOpaque(const Pass& pass, DrawOnly mirrored, DrawOnly upright) {
    const float noClip = std::numeric_limits<float>::quiet_NaN();
    if (!mirrors_.empty()) {
        // The world mirrored under the surface, then the surface itself
        // laid over it part-transparent; depth is cleared in between so
        // the mirrored world never hides the real one.
        const Vec3 mirroredEye{pass.eye.x, 2 * pass.mirrorPlane - pass.eye.y, pass.eye.z};
        shader_->BeginPass(pass.viewProj, mirroredEye, pass.time, true, pass.mirrorPlane);
        glFrontFace(GL_CCW);
        DrawMeshes(opaque_, &pass.mirrorPlane, mirrored);
        glFrontFace(GL_CW);
        glClear(GL_DEPTH_BUFFER_BIT);
        shader_->BeginPass(pass.viewProj, pass.eye, pass.time, false, noClip);
        MirrorOverlayState();
        DrawMeshes(mirrors_, nullptr);
        glDisable(GL_BLEND);
    }
    shader_->BeginPass(pass.viewProj, pass.eye, pass.time, false, noClip);
    DrawMeshes(opaque_, nullptr, upright);
}

bool GlRenderer::MirroredMoversBox(const Pass& pass, int width, int height, int box[4]) {
    const Mat4 mirror = MirrorAbout(pass.mirrorPlane);
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0, y1 = 0;
    bool any = false;
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        if (layer_->inLayer(i)) continue;
        const GpuMesh& mesh = meshes_->Get(opaque_[i].renderer->mesh);
        const Mat4 toClip = pass.viewProj * mirror * opaque_[i].model;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p{(corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                         (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z};
            const Vec4 c = toClip * Vec4(p, 1);
            if (c.w < 1e-4f) {  // behind the eye: the image may reach anywhere
                x0 = y0 = 0;
                x1 = static_cast<float>(width);
                y1 = static_cast<float>(height);
                any = true;
                break;
            }
            const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width);
            const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            any = true;
        }
    }
    // A pixel's margin for rounding; clamped to the frame.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int bottom = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 1);
    const int top = std::min(height, static_cast<int>(std::ceil(y1)) + 1);
    if (!any || right <= left || top <= bottom) return false;
    box[0] = left;
    box[1] = bottom;
    box[2] = right - left;
    box[3] = top - bottom;
    return true;
}

bool GlRenderer::PlanDamage(const Pass& pass, StaticLayer::Start start, bool targetKept, const Sprites& sprites) {
    repairing_ = false;
    repairs_.clear();
    if (!damageTracking_) {
        lastWasLayered_ = false;
        return false;
    }
    const int w = frame_.width(), h = frame_.height();
    damage_.Begin(w, h);
    Vec3 low, high;
    // A layer that differs from the one drawn by a few meshes (the ball
    // taken out when thrown, the next one put in) is drawn again only where
    // those can cover: the rest of it is as it was. The frame differs there too.
    if (start == StaticLayer::Start::Rebuild && samples_ == 1 && mirrors_.empty() && layer_->Changes(changed_)) {
        for (const StaticLayer::Item& item : changed_) {
            SceneShader::DrawnBounds(meshes_->Get(item.mesh), item.surface.pattern, low, high);
            const FrameDamage::Box b = damage_.Project(low, high, pass.viewProj * item.model);
            if (b.width > 0 && b.height > 0) repairs_.push_back(b);
        }
        FrameDamage::MergeBoxes(repairs_);
        for (const FrameDamage::Box& b : repairs_) damage_.AddDamage(b);
        repairing_ = true;
    } else if (start == StaticLayer::Start::Rebuild) {
        ++layerDrawings_;
    }
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        if (start != StaticLayer::Start::Clear && layer_->inLayer(i)) continue;
        DrawItem& item = opaque_[i];
        SceneShader::DrawnBounds(meshes_->Get(item.renderer->mesh), item.surface.pattern, low, high);
        item.screen =
            damage_.AddMesh(item.renderer, item.renderer->mesh, item.model, item.surface, low, high, pass.viewProj);
    }
    for (DrawItem& item : transparent_) {
        SceneShader::DrawnBounds(meshes_->Get(item.renderer->mesh), item.surface.pattern, low, high);
        item.screen =
            damage_.AddMesh(item.renderer, item.renderer->mesh, item.model, item.surface, low, high, pass.viewProj);
    }
    const std::size_t ends[] = {sprites.shadows, sprites.particles, sprites.texts, sprites.canvas};
    for (std::size_t group = 0, first = 0; group < std::size(ends); first = ends[group++])
        for (std::size_t q = first; q < ends[group]; ++q)
            damage_.AddQuad(static_cast<int>(group), q - first, quads_->QuadVertices(q), QuadBatch::kVertexFloats,
                            group + 1 < std::size(ends) ? pass.viewProj : sprites.canvasMatrix);
    damage_.Compare();
    // The last frame must be in the framebuffer, built on this very layer
    // (so under this view), with the glyphs where they were. Multisampled
    // edges are not redrawn exactly under a scissor (llvmpipe), a reflection
    // shows movers anywhere on the floor, and the overlay is not compared.
    const bool partial = (start == StaticLayer::Start::Reuse || repairing_) && targetKept && lastWasLayered_ &&
                         lastLayerDrawings_ == layerDrawings_ && lastAtlasClears_ == atlas_->clears() &&
                         samples_ == 1 && mirrors_.empty() && !overlay_;
    lastWasLayered_ = start != StaticLayer::Start::Clear;
    lastLayerDrawings_ = layerDrawings_;
    lastAtlasClears_ = atlas_->clears();
    return partial;
}

void GlRenderer::DrawOverOpaque(const Pass& pass, bool world, const Sprites& sprites) {
    if (world) {
        BlendedState();
        quads_->Draw(pass.viewProj, *atlas_, 0, sprites.shadows);

        shader_->BeginPass(pass.viewProj, pass.eye, pass.time, false, std::numeric_limits<float>::quiet_NaN());
        DrawMeshes(transparent_, nullptr);

        // Plain alpha blending, not added light: over the bright board and
        // wall added light would wash the flames out to white.
        quads_->Draw(pass.viewProj, *atlas_, sprites.shadows, sprites.particles - sprites.shadows);
        quads_->Draw(pass.viewProj, *atlas_, sprites.particles, sprites.texts - sprites.particles);
        glDepthMask(GL_TRUE);
    }

    // The canvas in the very state the world's sprites were drawn in, depth
    // tested and not written, at the near plane (depth 0), so nothing hides
    // it: a software rasteriser compiles the quad shader once per state it
    // is drawn in, and a second state cost the first frame a second compile.
    BlendedState();
    quads_->Draw(sprites.canvasMatrix, *atlas_, sprites.texts, sprites.canvas - sprites.texts);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Render(Engine& engine) {
    log_ = &engine.log();
    const int w = std::max(1, engine.screenWidth());
    const int h = std::max(1, engine.screenHeight());
    const bool targetKept = framesDrawn_ > 0 && frame_.made() && frame_.width() == w && frame_.height() == h;
    EnsureTarget(w, h);
    const Camera* camera = Camera::main(engine.scene());
    const Color bg = camera ? camera->background : Color{0.1f, 0.1f, 0.12f, 1};
    if (camera) {
        CollectMeshes(engine);
    } else {
        opaque_.clear();
        transparent_.clear();
        mirrors_.clear();
    }
    const Mat4 viewProj = camera ? camera->ProjectionMatrix() * camera->ViewMatrix() : Mat4(1);
    const Vec3 eye = camera ? camera->transform().position() : Vec3{0, 0, 0};
    const float time = static_cast<float>(engine.time().time);
    const Pass pass{viewProj, eye, time, mirrors_.empty() ? 0.0f : SurfaceTop(*mirrors_.front().renderer)};
    const auto start = PlanStart({viewProj, eye, bg, w, h, samples_, !mirrors_.empty()});

    // Every sprite and the canvas are gathered before anything is drawn:
    // what changed since the last frame decides what is drawn again.
    quads_->Clear();
    Sprites sprites;
    if (camera) {
        sprites_->AddShadows(engine, *quads_);
        sprites.shadows = quads_->quadCount();
        sprites_->AddParticles(engine, *camera, *quads_);
        sprites.particles = quads_->quadCount();
        sprites_->AddTextMeshes(engine, *camera, *quads_);
    }
    sprites.texts = quads_->quadCount();
    ui_->Paint(engine, *quads_);
    sprites.canvas = quads_->quadCount();
    // z = 0 at the near plane.
    sprites.canvasMatrix = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), 0.0f, 1.0f);
    // (Without a camera the frame starts cleared, so it is drawn whole, and
    // so is the next one.)
    const bool partial = PlanDamage(pass, start, targetKept, sprites);

    OpaqueState();
    if (repairing_) {
        ++layersRepaired_;
        for (const FrameDamage::Box& b : repairs_) {
            const int box[4] = {b.x, b.y, b.width, b.height};
            layer_->BeginRebuild(box);
            DrawOpaque(pass, DrawOnly::Layer, DrawOnly::Layer);
            glDisable(GL_SCISSOR_TEST);
        }
        // What changed covers no pixel: the framebuffer holds the new layer already.
        if (repairs_.empty()) layer_->TakeAsDrawn();
    }
    if (partial) {
        // Only where the frame differs from the last one, which the
        // framebuffer still holds: each box as a whole frame on the layer.
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo());
        glViewport(0, 0, w, h);
        ++framesFromLayer_;
        ++framesInPart_;
        for (const FrameDamage::Box& b : damage_.boxes()) {
            const int box[4] = {b.x, b.y, b.width, b.height};
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
            layer_->CopyInto(frame_.fbo(), box);
            OpaqueState();
            shader_->BeginPass(viewProj, eye, time, false, std::numeric_limits<float>::quiet_NaN());
            drawWithin_ = &b;
            DrawMeshes(opaque_, nullptr, DrawOnly::OutsideLayer);
            DrawOverOpaque(pass, true, sprites);
            drawWithin_ = nullptr;
            glDisable(GL_SCISSOR_TEST);
        }
    } else {
        if (start == StaticLayer::Start::Rebuild && !repairing_) {
            layer_->BeginRebuild();
            DrawOpaque(pass, DrawOnly::Layer, DrawOnly::Layer);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo());
        glViewport(0, 0, w, h);
        if (start == StaticLayer::Start::Clear) {
            glClearColor(bg.r, bg.g, bg.b, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (camera) DrawOpaque(pass, DrawOnly::All, DrawOnly::All);
        } else {
            layer_->CopyInto(frame_.fbo());
            ++framesFromLayer_;
            // The floor shows the movers' mirror images, which the layer lacks:
            // where they can fall, the frame is drawn again as a whole one would
            // be, up to the movers themselves, which are drawn next everywhere.
            if (!mirrors_.empty()) {
                int box[4];
                if (MirroredMoversBox(pass, w, h, box)) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(box[0], box[1], box[2], box[3]);
                    glClearColor(bg.r, bg.g, bg.b, 1);
                    glDepthMask(GL_TRUE);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    DrawOpaque(pass, DrawOnly::All, DrawOnly::Layer);
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            shader_->BeginPass(viewProj, eye, time, false, std::numeric_limits<float>::quiet_NaN());
            DrawMeshes(opaque_, nullptr, DrawOnly::OutsideLayer);
        }
        DrawOverOpaque(pass, camera != nullptr, sprites);
    }
    if (overlay_) overlay_();

    // Resolving needs equal sizes; the window may differ, so it gets the resolved copy.
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The camera's zoom is applied as the frame is shown and read, never
    // drawn: the frame keeps the view its layer and its last frame share.
    // (A zoom too small to move the frame's corners by a pixel is none.)
    zoomedView_ = false;
    if (camera && (camera->drawZoom > 1.0f || camera->drawShift != Vec2(0, 0))) {
        ZoomedSource(w, h, camera->drawZoom, camera->drawShift * static_cast<float>(h), zoomedSource_);
        const int* s = zoomedSource_;
        zoomedView_ = s[0] != 0 || s[1] != 0 || s[2] != w || s[3] != h;
    }
    if (!zoomedView_ && zoomScratch_.capacity() > 0) {
        // 4 bytes a pixel, taken again at the next zoom.
        std::vector<std::uint32_t>().swap(zoomScratch_);
        std::vector<int>().swap(zoomColumns_);
    }
    if (present_) Present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (++framesDrawn_ % kCollectEvery == 0) meshes_->Collect();
}

void GlRenderer::ZoomedSource(int width, int height, float zoom, Vec2 shift, int source[4]) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float z = std::max(zoom, 1.0f);
    const float sw = w / z, sh = h / z;
    // A shown pixel p shows the drawn point centre + (p - centre - shift) / z.
    const float x0 = std::clamp(0.5f * (w - sw) - shift.x / z, 0.0f, w - sw);
    const float y0 = std::clamp(0.5f * (h - sh) - shift.y / z, 0.0f, h - sh);
    source[0] = static_cast<int>(std::lround(x0));
    source[1] = static_cast<int>(std::lround(y0));
    source[2] = static_cast<int>(std::lround(x0 + sw));
    source[3] = static_cast<int>(std::lround(y0 + sh));
}

void GlRenderer::Present() {
    const int w = frame_.width(), h = frame_.height();
    const int ww = windowWidth_ > 0 ? windowWidth_ : w;
    const int wh = windowHeight_ > 0 ? windowHeight_ : h;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (zoomedView_) {
        const int* s = zoomedSource_;
        glBlitFramebuffer(s[0], s[1], s[2], s[3], 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else {
        glBlitFramebuffer(0, 0, w, h, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
}

bool GlRenderer::ReadZoomed(unsigned format, bool swapRedBlue, unsigned char* out, bool topDown, std::uint32_t orMask) {
    if (!zoomedView_) return false;
    const int w = frame_.width(), h = frame_.height();
    zoomScratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, format, GL_UNSIGNED_BYTE, zoomScratch_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (swapRedBlue) {
        // Bytes R, G, B, A to 0xAARRGGBB words.
        for (std::uint32_t& v : zoomScratch_) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
    StretchPixels(zoomScratch_.data(), out, w, h, zoomedSource_, topDown, orMask, zoomColumns_);
    return true;
}

bool GlRenderer::PresentLastFrame() {
    if (!frame_.made() || framesDrawn_ == 0 || !present_) return false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool GlRenderer::ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!frame_.made() || framesDrawn_ == 0) return false;
    rgba.resize(static_cast<std::size_t>(frame_.width()) * frame_.height() * 4);
    width = frame_.width();
    height = frame_.height();
    if (ReadZoomed(GL_RGBA, false, rgba.data(), false, 0)) return true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame_.width(), frame_.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool GlRenderer::FrameSize(int& width, int& height) const {
    if (!frame_.made() || framesDrawn_ == 0) return false;
    width = frame_.width();
    height = frame_.height();
    return true;
}

bool GlRenderer::ReadFrameArgb(std::uint32_t* argb, std::size_t capacity, int& width, int& height) {
    if (!frame_.made() || framesDrawn_ == 0) return false;
    width = frame_.width();
    height = frame_.height();
    const auto w = static_cast<std::size_t>(frame_.width());
    const std::size_t pixels = w * static_cast<std::size_t>(frame_.height());
    if (capacity < pixels) return false;
    // A zoomed picture is stretched from a copy, turned over and made opaque on the way.
    if (ReadZoomed(readsBgra_ ? GL_BGRA : GL_RGBA, !readsBgra_, reinterpret_cast<unsigned char*>(argb), true, 0xFF000000u))
        return true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes are 0xAARRGGBB read as a little-endian word.
    if (readsBgra_) {
        glReadPixels(0, 0, frame_.width(), frame_.height(), GL_BGRA, GL_UNSIGNED_BYTE, argb);
    } else {
        glReadPixels(0, 0, frame_.width(), frame_.height(), GL_RGBA, GL_UNSIGNED_BYTE, argb);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t v = argb[i];  // bytes R, G, B, A
            argb[i] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom one: rows are swapped in place, top for
    // bottom, and made opaque on the way (an opaque mesh's alpha of 0.999 is
    // drawn as it is). Not an upside-down blit: a software rasteriser draws
    // one as a textured quad (2 to 3 ms at 540x960), a tenth of that here.
    constexpr std::uint32_t kOpaque = 0xFF000000u;
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(frame_.height()) - 1; top <= bottom; ++top, --bottom) {
        std::uint32_t* a = argb + top * w;
        std::uint32_t* b = argb + bottom * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t upper = a[x];
            a[x] = b[x] | kOpaque;
            b[x] = upper | kOpaque;
        }
        if (bottom == 0) break;
    }
    return true;
}

std::vector<WarmDraw> GlRenderer::FirstDraws(Engine& engine) {
    std::vector<WarmDraw> draws;
    auto add = [&draws](WarmState state, SurfacePattern pattern) {
        const bool surface = state != WarmState::Quads && state != WarmState::ScissoredClear;
        const WarmDraw d{state, surface ? pattern : SurfacePattern::Plain};
        if (std::find(draws.begin(), draws.end(), d) == draws.end()) draws.push_back(d);
    };
    if (Camera::main(engine.scene())) {
        CollectMeshes(engine);
        if (!mirrors_.empty()) {
            for (const DrawItem& item : opaque_) add(WarmState::Mirrored, item.surface.pattern);
            for (const DrawItem& item : mirrors_) add(WarmState::MirrorOverlay, item.surface.pattern);
        }
        for (const DrawItem& item : opaque_) add(WarmState::Opaque, item.surface.pattern);
        for (const DrawItem& item : transparent_) add(WarmState::Blended, item.surface.pattern);
    }
    add(WarmState::Quads, SurfacePattern::Plain);  // the canvas, at least
    // With a reflection, a frame from the static layer redraws the movers'
    // mirror images in a cleared box.
    if (!mirrors_.empty() && staticLayer_) add(WarmState::ScissoredClear, SurfacePattern::Plain);
    return draws;
}

void GlRenderer::DrawWarm(const WarmDraw& draw, int width, int height) {
    if (!warmMesh_) {
        // Covers the frame, front-facing under the opaque state's culling.
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-1, -1, 0.5f}, {-1, 3, 0.5f}, {3, -1, 0.5f}};
        mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->uvs = {{0, 0}, {0, 2}, {2, 0}};
        mesh->indices = {0, 1, 2};
        warmMesh_ = std::move(mesh);
    }
    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo());
    glViewport(0, 0, width, height);
    const Mat4 identity(1);
    const float noClip = std::numeric_limits<float>::quiet_NaN();
    SurfaceParams surface;
    surface.pattern = draw.pattern;
    OpaqueState();
    glDepthMask(GL_TRUE);
    switch (draw.state) {
        case WarmState::Opaque:
            shader_->BeginPass(identity, {0, 0, -1}, 0, false, noClip);
            break;
        case WarmState::Mirrored:
            glFrontFace(GL_CCW);
            shader_->BeginPass(identity, {0, 0, -1}, 0, true, 1.0f);
            break;
        case WarmState::MirrorOverlay:
            MirrorOverlayState();
            shader_->BeginPass(identity, {0, 0, -1}, 0, false, noClip);
            break;
        case WarmState::Blended:
        case WarmState::Quads:
            BlendedState();
            shader_->BeginPass(identity, {0, 0, -1}, 0, false, noClip);
            break;
        case WarmState::ScissoredClear:
            break;
    }
    if (draw.state == WarmState::ScissoredClear) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClear(GL_DEPTH_BUFFER_BIT);  // between the mirror image and the floor
        glDisable(GL_SCISSOR_TEST);
    } else if (draw.state == WarmState::Quads) {
        quads_->Clear();
        quads_->AddRect(-1, -1, 2, 2, {1, 1, 1, 1}, QuadShape::SoftDisc);
        quads_->Draw(identity, *atlas_, 0, quads_->quadCount());
        quads_->Clear();
    } else {
        shader_->Draw(meshes_->Get(warmMesh_), identity, surface);
    }
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Warm(Engine& engine, ShaderWarmer* warmer) {
    if (warmer) {
        const int w = std::max(1, engine.screenWidth());
        const int h = std::max(1, engine.screenHeight());
        warmer->Publish(FirstDraws(engine), epoxy_is_desktop_gl(), samples_);
        while (const auto draw = warmer->Claim()) DrawWarm(*draw, w, h);
        warmer->AwaitWorkers();
    }
    Render(engine);
    framesDrawn_ = 0;  // nothing was shown
    glFinish();
}

bool GlRenderer::Screenshot(const std::string& path) {
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    if (!ReadFrame(pixels, width, height)) {
        // Before the first Render there is no log to write to.
        if (log_) log_->Error("no frame drawn yet for the screenshot " + path);
        return false;
    }
    std::string why;
    if (!WritePng(path, width, height, pixels, why)) {
        // No null check is needed here: ReadFrame succeeds only after a Render, which sets log_.
        log_->Error("cannot write the screenshot " + path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace engine::gl
