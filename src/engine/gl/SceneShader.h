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

#include <array>
#include <memory>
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
    SceneShader() = default;
    ~SceneShader();
    SceneShader(const SceneShader&) = delete;
    SceneShader& operator=(const SceneShader&) = delete;

    bool Init(std::string& error);
    // Once per pass. `mirrored` flips the lighting with the geometry;
    // `clipAbove` drops fragments above that world height (NaN: none).
    void BeginPass(const Mat4& viewProj, Vec3 cameraPos, float time, bool mirrored, float clipAbove);
    void Draw(const GpuMesh& mesh, const Mat4& model, const SurfaceParams& surface);
    // Object-space bounds holding every vertex of `mesh` as the vertex stage
    // places it for `pattern` (the net's taper widens it).
    static void DrawnBounds(const GpuMesh& mesh, SurfacePattern pattern, Vec3& boundsMin, Vec3& boundsMax);

private:
    // One fragment program per surface and pass kind: the software rasteriser
    // runs every branch of a shader (a surface chosen by a uniform cost
    // llvmpipe 40 to 60% more per frame), so each program holds one surface's
    // code only, and only the reflection pass carries the clipping discard (a
    // discard anywhere turns off early depth rejection). Built when first needed.
    // Where the context has separable stages they all follow one vertex
    // program: llvmpipe compiles a vertex stage once per program, about 30 ms
    // of LLVM work each on a first start, seven times over on the first frame
    // when every surface is linked whole.
    struct VertexUniforms {
        unsigned program = 0;
        int viewProj = -1, model = -1, normalMat = -1, boundsMin = -1, boundsMax = -1, taper = -1;
        long passSerial = -1;
        float taperValue = -1;
    };
    struct Variant {
        std::unique_ptr<GlShader> shader;  // the fragment stage, or the whole program
        unsigned pipeline = 0;             // the shared vertex stage and `shader`
        bool failed = false;
        long passSerial = -1;
        VertexUniforms ownVertex;  // a whole program's
        VertexUniforms* vertex = nullptr;
        int camPos = -1, lightDir = -1, spotPos = -1, color = -1, emission = -1, gloss = -1, offset = -1;
        int boundsMin = -1, boundsMax = -1, time = -1, clipAbove = -1;
    };
    struct Pass {
        Mat4 viewProj{1};
        Vec3 camera{0, 0, 0}, light{0, 1, 0}, spot{0, 0, 0};
        float time = 0;
        float clipAbove = 0;
    };
    static constexpr int kPatterns = static_cast<int>(SurfacePattern::Unlit) + 1;
    static int Index(SurfacePattern p, bool clip) { return static_cast<int>(p) * 2 + (clip ? 1 : 0); }
    static VertexUniforms VertexUniformsOf(const GlShader& shader);
    bool BuildVertexStage(std::string& error);
    bool Build(SurfacePattern pattern, bool clip, std::string& error);
    Variant* Select(SurfacePattern pattern);

    bool separate_ = false;
    std::unique_ptr<GlShader> vertex_;
    VertexUniforms sharedVertex_;
    std::array<Variant, kPatterns * 2> variants_;
    Pass pass_;
    long passSerial_ = 0;
    Variant* current_ = nullptr;
};

}  // namespace engine::gl
