/*
 * Draws meshes with one fragment program per surface pattern and clip setting, each compiled the
 * first time it is needed. BeginPass only records the pass's values and raises a serial number.
 * Draw asks Select for the program, and Select builds it if necessary, binds it and uploads the
 * pass's values where the stored serial is behind; Draw then sets the mesh's own uniforms and
 * issues the call. With separable stages, every variant points at one shared vertex program and
 * its record of uploaded values. Init must succeed first, because Select falls back on the plain
 * programs it builds, and BeginPass must come before a pass's first Draw.
 */
#include "engine/gl/SceneShader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

namespace engine::gl {

namespace {

// SEPARATE: the stages are programs of their own and match their varyings
// by location (a vertex stage is then shared by every surface).
constexpr const char* kVertex = R"(
#if SEPARATE
#define AT(n) layout(location = n)
#else
#define AT(n)
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
uniform float uTaper;
AT(0) out vec3 vWorld;
AT(1) out vec3 vNormal;
AT(2) out vec3 vLocal;
void main() {
    vec3 p = aPos;
    if (uTaper > 0.5) {
        // The net narrows from the ring down.
        float t = clamp((p.y - uBoundsMin.y) / max(uBoundsMax.y - uBoundsMin.y, 1e-4), 0.0, 1.0);
        p.xz *= mix(0.8, 1.25, t);
    }
    vec4 w = uModel * vec4(p, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vLocal = p;
    gl_Position = uViewProj * w;
}
)";

// PATTERN selects one surface block when the text is compiled, and 6 also leaves out the lighting.
// The varying locations must match those in kVertex. In coverage, a half-width of 0.01 with pixels
// 0.1 wide widens to 0.05, so the line's centre gives 1 * 0.01 / 0.05 = 0.2, the share of the
// pixel it fills. In seamMask, x = 0.39 with period 0.2 gives (0.45 - 0.5) * 0.2 = -0.01, the
// distance to the seam at 0.4. The haze starts 20 units from the camera and stops growing at 42.5,
// where 22.5 / 50 reaches 0.45.
constexpr const char* kFragment = R"(
#if SEPARATE
#define AT(n) layout(location = n)
#else
#define AT(n)
#endif
AT(0) in vec3 vWorld;
AT(1) in vec3 vNormal;
AT(2) in vec3 vLocal;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uSpotPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec2 uOffset;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
uniform float uTime;
uniform float uClipAbove;
layout(location = 0) out vec4 fragColor;

float hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
// How much of this pixel a line |d| < halfWidth covers, d changing by w
// across the pixel. A line thinner than a pixel is drawn a pixel wide at the
// share it covers, so far seams stay steady instead of flickering.
float coverage(float d, float w, float halfWidth) {
    w = max(w, 1e-5);
    float hw = max(halfWidth, 0.5 * w);
    return clamp((hw - abs(d)) / w + 0.5, 0.0, 1.0) * (halfWidth / hw);
}
float lineMask(float d, float halfWidth) { return coverage(d, fwidth(d), halfWidth); }
// Seams every `period` along x, measured to the nearest one; filtered by the
// unwrapped coordinate, which has no jump at the seam.
float seamMask(float x, float period, float halfWidth) {
    return coverage((fract(x / period + 0.5) - 0.5) * period, fwidth(x), halfWidth);
}

void main() {
#if CLIP
    if (vWorld.y > uClipAbove) discard;
#endif
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec4 base = uColor;
    float gloss = uGloss;
    vec3 emission = uEmission;
    vec3 q = (vLocal - uBoundsMin) / max(uBoundsMax - uBoundsMin, vec3(1e-4));

#if PATTERN == 1
        vec3 n = normalize(vLocal);
        float seam = max(max(lineMask(n.x, 0.035), lineMask(n.y, 0.035)),
                         lineMask(length(n.yz) - 0.72, 0.035));
        float pebble = hash(floor(n.xy * 60.0) + floor(n.z * 60.0));
        base.rgb *= 0.92 + 0.1 * pebble;
        base.rgb = mix(base.rgb, vec3(0.06, 0.04, 0.03), seam);
        gloss = mix(gloss, 0.1, seam);
#elif PATTERN == 2
        vec2 f = vWorld.xz + uOffset;
        float plankWidth = 0.2;
        float id = floor(f.x / plankWidth);
        float shift = hash(vec2(id, 3.0)) * 3.0;
        float seg = floor((f.y + shift) / 2.4);
        float tone = hash(vec2(id, seg));
        base.rgb *= 0.86 + 0.22 * tone;
        base.rgb *= 0.96 + 0.04 * sin(f.x * 90.0 + sin(f.y * 2.7 + tone * 6.0) * 3.0);
        float gap = max(seamMask(f.x, plankWidth, 0.008), seamMask(f.y + shift, 2.4, 0.01));
        base.rgb *= 1.0 - 0.35 * gap;
        // The painted key under the hoop, the court's edges and the outside.
        float keyIn = step(abs(f.x), 1.8) * step(-5.8, f.y) * step(f.y, 1.2);
        base.rgb = mix(base.rgb, base.rgb * vec3(0.8, 0.5, 0.42), keyIn * 0.7);
        float lines = max(lineMask(abs(f.x) - 1.8, 0.05) * step(-5.8, f.y) * step(f.y, 1.2),
                          lineMask(f.y + 5.8, 0.05) * step(abs(f.x), 1.8));
        lines = max(lines, lineMask(length(f - vec2(0.0, -5.8)) - 1.8, 0.05) * step(f.y, -5.8));
        lines = max(lines, lineMask(abs(f.x) - 7.5, 0.06) * step(f.y, 1.2));
        lines = max(lines, lineMask(f.y - 1.2, 0.06) * step(abs(f.x), 7.5));
        base.rgb = mix(base.rgb, base.rgb * 0.7, step(7.5, abs(f.x)) + step(1.2, f.y) - step(7.5, abs(f.x)) * step(1.2, f.y));
        base.rgb = mix(base.rgb, vec3(0.95), lines);
        gloss = max(gloss, 0.45);
#elif PATTERN == 3
        if (abs(N.y) > 0.6) discard;
        float a = atan(vLocal.z, vLocal.x) / 6.2831853 * 14.0;
        float v = q.y * 4.0;
        float d1 = fract(a + v), d2 = fract(a - v);
        float s = max(lineMask(min(d1, 1.0 - d1), 0.09), lineMask(min(d2, 1.0 - d2), 0.09));
        s = max(s, lineMask(1.0 - q.y, 0.05));
        if (s < 0.05) discard;
        base = vec4(0.97, 0.97, 0.97, 0.9 * s);
#elif PATTERN == 4
        float border = max(max(step(q.x, 0.025), step(0.975, q.x)), max(step(q.y, 0.04), step(0.96, q.y)));
        vec2 sq = vec2(abs(q.x - 0.5) - 0.15, abs(q.y - 0.31) - 0.17);
        float square = step(max(sq.x, sq.y), 0.0) * (1.0 - step(max(sq.x + 0.016, sq.y + 0.027), 0.0));
        base.rgb += 0.12 * smoothstep(0.0, 0.1, fract(q.x * 0.8 + q.y * 0.9 + 0.3)) * (1.0 - step(0.06, fract(q.x * 0.8 + q.y * 0.9 + 0.3)));
        base = mix(base, vec4(0.98, 0.98, 0.98, 1.0), border);
        base = mix(base, vec4(0.9, 0.2, 0.12, 1.0), square);
        gloss = 0.9;
#elif PATTERN == 5
        float h = vWorld.y + 1.4;
        float along = vWorld.x + vWorld.z;
        vec3 wall = base.rgb * 1.6 + vec3(0.15);
        float block = max(seamMask(h, 0.4, 0.012), seamMask(along + step(0.5, fract(h / 0.8)) * 0.4, 0.8, 0.012));
        wall *= 1.0 - 0.18 * block;
        vec3 c = wall;
        // Outside the branch: derivatives need every pixel of the quad.
        float pad = seamMask(along, 2.0, 0.02);
        if (h < 2.0) c = mix(vec3(0.12, 0.25, 0.55), vec3(0.08, 0.16, 0.4), pad);
        else if (h < 2.3) c = vec3(0.8, 0.16, 0.12);
        else if (h > 9.5) c = base.rgb * 0.6;
        float win = step(6.5, h) * step(h, 8.6) * step(0.25, fract(along / 3.0)) * step(fract(along / 3.0), 0.75);
        float mull = max(seamMask(along, 0.5, 0.02), lineMask(h - 7.55, 0.03));
        c = mix(c, vec3(0.45, 0.55, 0.7), win * (1.0 - mull));
        emission += vec3(0.12, 0.15, 0.2) * win * (1.0 - mull);
        base.rgb = c;
        gloss = 0.05;
#endif

    vec3 color;
#if PATTERN == 6
    color = base.rgb + emission;
#else
    {
        vec3 L = normalize(uLightDir);
        float diffuse = max(dot(N, L), 0.0);
        vec3 ambient = mix(vec3(0.30, 0.27, 0.24), vec3(0.52, 0.56, 0.64), N.y * 0.5 + 0.5);
        vec3 toSpot = uSpotPos - vWorld;
        float spotDist = length(toSpot);
        float spot = max(dot(N, toSpot / spotDist), 0.0) * 10.0 / (4.0 + spotDist * spotDist);
        vec3 V = normalize(uCamPos - vWorld);
        vec3 H = normalize(L + V);
        float highlight = pow(max(dot(N, H), 0.0), mix(8.0, 96.0, gloss)) * gloss * 0.55;
        color = base.rgb * (ambient + diffuse * vec3(1.0, 0.95, 0.88) * 0.72 + spot * vec3(1.0, 0.9, 0.75))
              + vec3(highlight) + emission;
    }
#endif
    float dist = length(uCamPos - vWorld);
    color = mix(color, vec3(0.16, 0.17, 0.22), clamp((dist - 20.0) / 50.0, 0.0, 0.45));
    fragColor = vec4(color, base.a);
}
)";

// Uniforms of either kind of program: of a stage program, set without it in
// use; of a whole program, set while it is in use.
void SetMat4(bool separate, GLuint program, GLint at, const Mat4& m) {
    // glm stores matrices by column as GL expects, hence no transpose. GL ignores a location of
    // -1, here and in the setters below.
    if (separate) glProgramUniformMatrix4fv(program, at, 1, GL_FALSE, glm::value_ptr(m));
    else glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
}
void SetMat3(bool separate, GLuint program, GLint at, const glm::mat3& m) {
    if (separate) glProgramUniformMatrix3fv(program, at, 1, GL_FALSE, glm::value_ptr(m));
    else glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(m));
}
void Set4(bool separate, GLuint program, GLint at, float x, float y, float z, float w) {
    if (separate) glProgramUniform4f(program, at, x, y, z, w);
    else glUniform4f(at, x, y, z, w);
}
void Set3(bool separate, GLuint program, GLint at, Vec3 v) {
    if (separate) glProgramUniform3f(program, at, v.x, v.y, v.z);
    else glUniform3f(at, v.x, v.y, v.z);
}
void Set2(bool separate, GLuint program, GLint at, Vec2 v) {
    if (separate) glProgramUniform2f(program, at, v.x, v.y);
    else glUniform2f(at, v.x, v.y);
}
void Set1(bool separate, GLuint program, GLint at, float v) {
    if (separate) glProgramUniform1f(program, at, v);
    else glUniform1f(at, v);
}

// Pairs a uniform's name with the field that receives its location, so a lookup list can fill a
// struct directly.
struct Named {
    int* location;
    const char* name;
};
void LookUp(const GlShader& shader, std::initializer_list<Named> uniforms) {
    for (const Named& u : uniforms) *u.location = shader.Uniform(u.name);
}

// The lines put before a stage's source. A whole program for pattern value 2 with clipping gets
// SEPARATE 0, PATTERN 2 and CLIP 1. PATTERN is the enum's numeric value, so renumbering
// SurfacePattern means renumbering the tests in kFragment.
std::string Defines(bool separate, SurfacePattern pattern, bool clip) {
    return std::string("#define SEPARATE ") + (separate ? "1" : "0") + "\n#define PATTERN " +
           std::to_string(static_cast<int>(pattern)) + "\n#define CLIP " + (clip ? "1" : "0") + "\n";
}

}  // namespace

// Needs the GL context current. The pipelines go here by hand, since Variant holds them as plain
// numbers; the GlShader objects go afterwards with the members.
SceneShader::~SceneShader() {
    // Mesa never frees a pipeline deleted while it is bound.
    glBindProgramPipeline(0);
    // GL only marks a program for deletion while it is in use, so it is released first.
    glUseProgram(0);
    for (const Variant& v : variants_)
        if (v.pipeline) glDeleteProgramPipelines(1, &v.pipeline);
}

// Tries separable stages, then whole programs. A failure of the first try goes to stderr, and
// `error` is filled only when whole programs fail too.
bool SceneShader::Init(std::string& error) {
    // The plain surface in both passes is built now, so a broken driver shows at start-up.
    if (GlShader::HasSeparableStages()) {
        // Set before Build, which reads it to decide what to compile.
        separate_ = true;
        std::string why;
        if (BuildVertexStage(why) && Build(SurfacePattern::Plain, false, why) && Build(SurfacePattern::Plain, true, why))
            return true;
        // A driver that has the stages but cannot match these: whole programs.
        std::fprintf(stderr, "swish: separate shader stages: %s; linking whole programs\n", why.c_str());
        // Start from blank slots: a variant from the first try may hold a pipeline, a failed mark
        // or a pointer to the shared vertex uniforms, none of which fits a whole program.
        for (Variant& v : variants_) {
            if (v.pipeline) glDeleteProgramPipelines(1, &v.pipeline);
            v = Variant{};
        }
        vertex_.reset();
        separate_ = false;
    }
    return Build(SurfacePattern::Plain, false, error) && Build(SurfacePattern::Plain, true, error);
}

// The pattern and clip passed here are arbitrary, as kVertex tests only SEPARATE.
bool SceneShader::BuildVertexStage(std::string& error) {
    vertex_ = std::make_unique<GlShader>();
    if (!vertex_->BuildStage(GL_VERTEX_SHADER, kVertex, error, Defines(true, SurfacePattern::Plain, false))) {
        vertex_.reset();
        return false;
    }
    sharedVertex_ = VertexUniformsOf(*vertex_);
    return true;
}

// The serial and taper value stay at -1, which no pass serial and no taper (0 or 1) equals, so the
// first Select uploads both.
SceneShader::VertexUniforms SceneShader::VertexUniformsOf(const GlShader& sh) {
    VertexUniforms u;
    u.program = sh.id();
    LookUp(sh, {{&u.viewProj, "uViewProj"}, {&u.model, "uModel"}, {&u.normalMat, "uNormalMat"},
                {&u.boundsMin, "uBoundsMin"}, {&u.boundsMax, "uBoundsMax"}, {&u.taper, "uTaper"}});
    return u;
}

// Fills the variant's slot. On failure the shader stays null and `failed` is set, so Select does
// not compile it again at each draw.
bool SceneShader::Build(SurfacePattern pattern, bool clip, std::string& error) {
    Variant& v = variants_[Index(pattern, clip)];
    v.shader = std::make_unique<GlShader>();
    const std::string defines = Defines(separate_, pattern, clip);
    const bool built = separate_ ? v.shader->BuildStage(GL_FRAGMENT_SHADER, kFragment, error, defines)
                                 : v.shader->Build(kVertex, kFragment, error, defines);
    if (!built) {
        v.shader.reset();
        v.failed = true;
        return false;
    }
    const GlShader& sh = *v.shader;
    if (separate_) {
        glGenProgramPipelines(1, &v.pipeline);
        glUseProgramStages(v.pipeline, GL_VERTEX_SHADER_BIT, vertex_->id());
        glUseProgramStages(v.pipeline, GL_FRAGMENT_SHADER_BIT, sh.id());
        // The two stages were linked apart, so a mismatch between their varyings can first show
        // here, when they are checked together.
        glValidateProgramPipeline(v.pipeline);
        GLint ok = 0;
        glGetProgramPipelineiv(v.pipeline, GL_VALIDATE_STATUS, &ok);
        if (!ok) {
            char log[2048] = "";
            glGetProgramPipelineInfoLog(v.pipeline, sizeof log, nullptr, log);
            error = std::string("the stages do not match: ") + log;
            glDeleteProgramPipelines(1, &v.pipeline);
            // Zeroed so that neither Init's clean-up nor the destructor deletes the name again.
            v.pipeline = 0;
            v.shader.reset();
            v.failed = true;
            return false;
        }
        // Shared by all variants, so a matrix or taper uploaded while drawing one surface still
        // holds for the next.
        v.vertex = &sharedVertex_;
    } else {
        v.ownVertex = VertexUniformsOf(sh);
        // Points into this same array slot, which stays put because variants_ is a fixed array and
        // SceneShader cannot be copied.
        v.vertex = &v.ownVertex;
    }
    LookUp(sh, {{&v.camPos, "uCamPos"}, {&v.lightDir, "uLightDir"}, {&v.spotPos, "uSpotPos"}, {&v.color, "uColor"},
                {&v.emission, "uEmission"}, {&v.gloss, "uGloss"}, {&v.offset, "uOffset"}, {&v.boundsMin, "uBoundsMin"},
                {&v.boundsMax, "uBoundsMax"}, {&v.time, "uTime"}, {&v.clipAbove, "uClipAbove"}});
    return true;
}

// Returns the variant to draw with, bound and with its pass values current. Binding comes before
// the uploads because glUniform calls act on the program in use.
SceneShader::Variant* SceneShader::Select(SurfacePattern pattern) {
    const bool clip = !std::isnan(pass_.clipAbove);
    Variant* v = &variants_[Index(pattern, clip)];
    if (!v->shader && !v->failed) {
        std::string error;
        if (!Build(pattern, clip, error)) std::fprintf(stderr, "swish: surface shader %d: %s\n", int(pattern), error.c_str());
    }
    // Falls back to the plain surface with the same clipping, so a reflection is still cut at its
    // height. The taper below follows the pattern asked for, so a net drawn this way still
    // narrows.
    if (!v->shader) v = &variants_[Index(SurfacePattern::Plain, clip)];
    if (v != current_) {
        if (separate_) {
            glUseProgram(0);  // a program in use would stand in for the pipeline
            glBindProgramPipeline(v->pipeline);
        } else {
            v->shader->Use();
        }
        current_ = v;
    }
    VertexUniforms& vu = *v->vertex;
    // Kept apart from the fragment stage's serial: with a shared vertex stage the view matrix goes
    // up once a pass, however many surfaces are drawn.
    if (vu.passSerial != passSerial_) {
        SetMat4(separate_, vu.program, vu.viewProj, pass_.viewProj);
        vu.passSerial = passSerial_;
    }
    if (v->passSerial != passSerial_) {
        const GLuint fs = v->shader->id();
        Set3(separate_, fs, v->camPos, pass_.camera);
        Set3(separate_, fs, v->lightDir, pass_.light);
        Set3(separate_, fs, v->spotPos, pass_.spot);
        Set1(separate_, fs, v->time, pass_.time);
        // Without clipping the height is NaN, so a plain number is sent instead; those programs
        // contain no clip test.
        Set1(separate_, fs, v->clipAbove, clip ? pass_.clipAbove : 1e9f);
        v->passSerial = passSerial_;
    }
    const float taper = pattern == SurfacePattern::Net ? 1.0f : 0.0f;
    // A net followed by a plain mesh on the shared stage sends 1, then 0; a second plain mesh
    // sends nothing.
    if (vu.taperValue != taper) {
        Set1(separate_, vu.program, vu.taper, taper);
        vu.taperValue = taper;
    }
    return v;
}

void SceneShader::BeginPass(const Mat4& viewProj, Vec3 cameraPos, float time, bool mirrored, float clipAbove) {
    // From above and behind the throwers, so the board and the ball's face are lit.
    Vec3 light = glm::normalize(Vec3{-0.35f, 0.85f, -0.45f});
    Vec3 spot{0.0f, 6.0f, -2.0f};
    if (mirrored) {
        light.y = -light.y;
        // The height 6 becomes -8.8: both are 7.4 from the floor at -1.4.
        spot.y = -spot.y - 2.8f;  // mirrored about the floor at y = -1.4
    }
    pass_ = {viewProj, cameraPos, light, spot, time, clipAbove};
    // Makes the serial stored in every variant out of date at once, without visiting them.
    ++passSerial_;
    current_ = nullptr;  // sprites and text may have used their own program since
}

void SceneShader::DrawnBounds(const GpuMesh& mesh, SurfacePattern pattern, Vec3& boundsMin, Vec3& boundsMax) {
    boundsMin = mesh.boundsMin;
    boundsMax = mesh.boundsMax;
    if (pattern != SurfacePattern::Net) return;
    // The taper scales x and z about the origin by up to 1.25.
    constexpr float kTaperMost = 1.25f;
    // The larger magnitude serves both sides, because the scale varies with height from 0.8 to
    // 1.25. An x range of -0.5 to 0.3 becomes -0.625 to 0.625. Height is untouched by the taper.
    // kTaperMost must stay equal to the upper factor in kVertex.
    const float x = kTaperMost * std::max(std::abs(boundsMin.x), std::abs(boundsMax.x));
    const float z = kTaperMost * std::max(std::abs(boundsMin.z), std::abs(boundsMax.z));
    boundsMin.x = -x;
    boundsMax.x = x;
    boundsMin.z = -z;
    boundsMax.z = z;
}

// The mesh's uniforms are sent at every draw, with no record of earlier values, unlike the pass's.
void SceneShader::Draw(const GpuMesh& mesh, const Mat4& model, const SurfaceParams& s) {
    const Variant& v = *Select(s.pattern);
    const VertexUniforms& vu = *v.vertex;
    // The inverse transpose keeps normals perpendicular to a surface scaled unevenly: a scale of
    // (2, 1, 1) gives (0.5, 1, 1). Lengths change, so the fragment stage normalises. The model's
    // 3x3 part must be invertible, so no axis may be scaled to zero.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    SetMat4(separate_, vu.program, vu.model, model);
    SetMat3(separate_, vu.program, vu.normalMat, normalMat);
    const GLuint fs = v.shader->id();
    Set4(separate_, fs, v.color, s.color.r, s.color.g, s.color.b, s.color.a);
    Set3(separate_, fs, v.emission, {s.emission.r, s.emission.g, s.emission.b});
    Set1(separate_, fs, v.gloss, s.gloss);
    Set2(separate_, fs, v.offset, s.offset);
    // Both stages read the bounds: in a whole program they are one uniform.
    Set3(separate_, fs, v.boundsMin, mesh.boundsMin);
    Set3(separate_, fs, v.boundsMax, mesh.boundsMax);
    if (separate_) {
        Set3(true, vu.program, vu.boundsMin, mesh.boundsMin);
        Set3(true, vu.program, vu.boundsMax, mesh.boundsMax);
    }
    // The vertex array also carries the index buffer, so the null pointer below means offset zero
    // in it. It stays bound after the draw.
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
