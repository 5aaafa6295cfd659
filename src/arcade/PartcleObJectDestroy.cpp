/*
 * Fades a NormalParticle object by taking a share of its remaining tint alpha each tick, then
 * destroys it. Start gives the renderer its own material, which Update then changes.
 */
#include "arcade/PartcleObJectDestroy.h"

#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

void PartcleObJectDestroy::Start() {
    if (particletypes != ParticleTypes::NormalParticle) return;
    if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
        renderer->material = std::make_shared<engine::Material>(*renderer->material);
}

void PartcleObJectDestroy::Update() {
    if (particletypes != ParticleTypes::NormalParticle || gameObject().destroyPending()) return;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    const engine::Color c = renderer->material->GetColor("_TintColor");
    // The share is 4 × the frame time: a 0.02 s tick takes 0.08 of the alpha, so 0.5 becomes 0.46.
    // From 0.25 s upward the share is held at 1, which lands on 0 instead of passing below it.
    const float a = c.a + (0.0f - c.a) * std::min(1.0f, ctx().time().deltaTime * 4.0f);
    renderer->material->SetColor("_TintColor", {c.r, c.g, c.b, a});
    auto& trace = ctx().trace();
    if (trace.enabled())
        trace.Emit("material", {{"object", gameObject().name()}, {"property", "_TintColor"}, {"value", a}});
    if (a < 0.03f) scene().Destroy(&gameObject());
}
