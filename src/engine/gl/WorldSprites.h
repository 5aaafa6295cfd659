#pragma once
// The camera-facing parts of the 3D view, as quads: the soft shadow under
// each ball (found by a ray cast down onto the court's colliders), the
// particles of every ParticleSystem (soft discs, their colour running
// from start to end colour over their life),
// and TextMesh labels. Render thread only; called once per frame after the
// scene's meshes, with the camera of that frame.
#include "engine/Math.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/TextLayout.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::gl {

class WorldSprites {
public:
    explicit WorldSprites(TextLayout& text) : text_(&text) {}

    void AddShadows(Engine& engine, QuadBatch& batch);
    void AddParticles(Engine& engine, const Camera& camera, QuadBatch& batch);
    void AddTextMeshes(Engine& engine, const Camera& camera, QuadBatch& batch);

private:
    TextLayout* text_;
};

}  // namespace engine::gl
