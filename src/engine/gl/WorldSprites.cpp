/*
 * Adds the scene's flat extras to a quad batch: soft discs under balls, camera-facing particles
 * and text that stands in the world. Each method scans the scene's objects, skips those that are
 * inactive or whose component is missing or disabled, and appends quads in world space, so the
 * batch needs a world-to-clip matrix when drawn. Shadows lie flat on what a downward ray hits,
 * while particles and text are spanned by the camera's right and up vectors.
 */
#include "engine/gl/WorldSprites.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"
#include "engine/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

constexpr float kShadowReach = 8.0f;  // a ball higher than this above the floor casts none

// Only y is measured, which gives the radius of a sphere centred on its mesh origin. The largest
// scale axis is used, so an unevenly scaled ball gets the bigger shadow.
float MeshRadius(const MeshRenderer& r) {
    float radius = 0;
    for (const Vec3& p : r.mesh->positions) radius = std::max(radius, std::abs(p.y));
    const Vec3 s = r.transform().lossyScale();
    return radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void WorldSprites::AddShadows(Engine& engine, QuadBatch& batch) {
    for (const auto& o : engine.scene().objects()) {
        if (!o->CompareTag("Ball") || !o->activeInHierarchy()) continue;
        const auto* r = o->GetComponent<MeshRenderer>();
        if (!r || !r->enabled() || !r->mesh || !r->castShadows) continue;
        const float radius = MeshRadius(*r);
        const Vec3 centre = o->transform().position();
        // The ray starts just below the ball's lowest point, so it does not begin inside the ball.
        const Ray down{centre - Vec3{0, radius + 0.01f, 0}, {0, -1, 0}};
        const auto hit = engine.physics().Raycast(down, kShadowReach);
        // A normal.y under 0.7 means a slope steeper than about 45 degrees, where a level disc
        // would not lie on the surface.
        if (!hit || hit->normal.y < 0.7f) continue;
        const float height = hit->distance;
        // The shadow widens and fades with height: a ball of radius 0.12 two units up gets a
        // half-width of 0.192 and an alpha of 0.25.
        const float size = radius * (1.1f + height * 0.25f);
        const float alpha = 0.55f / (1.0f + height * 0.6f);
        // The small lift keeps the disc from fighting the floor for depth.
        const Vec3 c = hit->point + Vec3{0, 0.006f, 0};
        const QuadCorners q{c + Vec3{-size, 0, -size}, c + Vec3{size, 0, -size}, c + Vec3{-size, 0, size},
                            c + Vec3{size, 0, size}};
        batch.Add(q, {0, 0}, {1, 1}, {0.05f, 0.03f, 0.02f, alpha}, QuadShape::SoftDisc, {1, 1});
    }
}

void WorldSprites::AddParticles(Engine& engine, const Camera& camera, QuadBatch& batch) {
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    for (const auto& o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* ps = o->GetComponent<ParticleSystem>();
        if (!ps || !ps->enabled()) continue;
        for (const auto& p : ps->particles()) {
            // A particle without a positive life counts as finished, which also avoids dividing by
            // zero.
            const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            const Color c = Mix(ps->startColor, ps->endColor, t);
            if (c.a <= 0.01f) continue;
            // h is half the quad's side, and it shrinks to 60 percent of the particle's size by
            // the end of its life.
            const float h = p.size * (1.0f - 0.4f * t);
            const Vec3 x = right * h, y = up * h;
            batch.Add({p.position - x - y, p.position + x - y, p.position - x + y, p.position + x + y}, {0, 0},
                      {1, 1}, c, QuadShape::SoftDisc, {1, 1});
        }
    }
}

void WorldSprites::AddTextMeshes(Engine& engine, const Camera& camera, QuadBatch& batch) {
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    for (const auto& o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* tm = o->GetComponent<TextMesh>();
        if (!tm || !tm->enabled() || tm->text().empty() || tm->color.a <= 0.0f) continue;
        const int px = std::max(8, tm->fontSize);
        const float scale = o->transform().lossyScale().y;
        // The px cancels out: one em is always characterSize times scale in the world, so fontSize
        // changes only how finely the glyphs are rasterised. At size 0.5, scale 1 and 50 px, a
        // pixel is 0.01 units.
        const float unitsPerPixel = tm->characterSize * scale / static_cast<float>(px);
        text_->AddWorldText(batch, tm->text(), o->transform().position(), right * unitsPerPixel, up * unitsPerPixel,
                            px, tm->color);
    }
}

}  // namespace engine::gl
