#pragma once
// A linked GLSL program. Sources are written in the subset that both
// OpenGL 3.3 core and OpenGL ES 3.0 accept; the version line of the current
// context's kind, and high precision (ES's fragment default is none), are
// prepended here. Created and used on the thread that owns the GL context.
#include <string>

namespace engine::gl {

class GlShader {
public:
    // "#version 330 core" or "#version 300 es", by the current context.
    static const char* VersionLine();
    // Whether the context combines programs of one stage each in a pipeline
    // (desktop GL_ARB_separate_shader_objects, OpenGL ES 3.1).
    static bool HasSeparableStages();
    // Off: programs are linked whole even where stages could be separate
    // (for comparing the two; on by default). Read when a renderer starts.
    static void AllowSeparableStages(bool allowed);
    // Frees what the context's compiler keeps between compiles (Mesa: its
    // library of GLSL built-in functions, 6.7 MB); the next compile makes it
    // again (2 ms on llvmpipe). For once the programs a run needs are built.
    static void ReleaseCompiler();

    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // False with the compiler's log in `error`. `defines` go between the
    // version line and each body.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string& error, const std::string& defines = "");
    // A program of one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER) for a
    // pipeline; only where HasSeparableStages(). Its sources may give their
    // varyings explicit locations, which is how the stages match.
    bool BuildStage(unsigned stage, const char* body, std::string& error, const std::string& defines = "");
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine::gl
