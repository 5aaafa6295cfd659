#pragma once
// The lit mesh shader: a sun, a sky-and-floor ambient, a warm light over the
// hoop, Blinn specular from "_Glossiness", emission, distance haze and the
// procedural surfaces of SurfacePattern. A mirrored pass for the planar
// reflection sets a clip height; fragments on the wrong side are dropped
// (OpenGL ES 3.0 has no clip distances). Render thread only.
#include "engine/Math.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/SurfacePattern.h"

#include <string>

namespace engine::gl {

struct SurfaceParams {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 0};
    float gloss = 0.2f;
    Vec2 offset{0, 0};
    SurfacePattern pattern = SurfacePattern::Plain;
};

class SceneShader {
public:
    bool Init(std::string& error);
    // Once per pass. `mirrored` flips the lighting with the geometry;
    // `clipAbove` drops fragments above that world height (NaN: none).
    void BeginPass(const Mat4& viewProj, Vec3 cameraPos, float time, bool mirrored, float clipAbove);
    void Draw(const GpuMesh& mesh, const Mat4& model, const SurfaceParams& surface);

private:
    GlShader shader_;
    int viewProj_ = -1, model_ = -1, normalMat_ = -1, camPos_ = -1, lightDir_ = -1, spotPos_ = -1;
    int color_ = -1, emission_ = -1, gloss_ = -1, offset_ = -1, pattern_ = -1, boundsMin_ = -1, boundsMax_ = -1;
    int time_ = -1, clipAbove_ = -1;
};

}  // namespace engine::gl
