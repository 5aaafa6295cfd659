/*
 * Assembles GLSL text from a version line, the precision lines, the defines and a body, then
 * compiles and links it into the program the object owns. Build links a vertex and a fragment
 * stage together, while BuildStage makes a separable program of one stage; both leave their result
 * in program_, which Use and Uniform read. A GL context must be current for all of this, the
 * destructor included, except for setting the flag that can turn separable stages off.
 */
#include "engine/gl/GlShader.h"

#include <epoxy/gl.h>

#include <atomic>

namespace engine::gl {

namespace {

// The same precision on both kinds, so both draw the same pixels.
constexpr const char* kPrecision = "\nprecision highp float;\nprecision highp int;\n";

// Separable stages need GLSL ES 3.10 on ES; desktop 3.30 takes them with the extension.
constexpr const char* kSeparableDesktop = "#version 330 core\n#extension GL_ARB_separate_shader_objects : require";
constexpr const char* kSeparableEs = "#version 310 es";

// Returns 0 with the log in error on failure. The version has to be the first part, and the
// newline that opens kPrecision is what ends its last line.
GLuint Compile(GLenum kind, const char* version, const char* body, const std::string& defines, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {version, kPrecision, defines.c_str(), body};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Consulted only by HasSeparableStages; atomic, so one thread may set it while another reads it.
std::atomic<bool> separableAllowed{true};

bool Linked(GLuint program, std::string& error) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    return false;
}

}  // namespace

const char* GlShader::VersionLine() { return epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es"; }

void GlShader::AllowSeparableStages(bool allowed) { separableAllowed = allowed; }

void GlShader::ReleaseCompiler() {
    // OpenGL ES 2.0 on, desktop 4.1 or GL_ARB_ES2_compatibility.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

bool GlShader::HasSeparableStages() {
    if (!separableAllowed) return false;
    if (epoxy_is_desktop_gl()) return epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
    // epoxy gives the version as ten times the major plus the minor, so 31 is ES 3.1.
    return epoxy_gl_version() >= 31;
}

bool GlShader::BuildStage(unsigned stage, const char* body, std::string& error, const std::string& defines) {
    const GLuint s = Compile(stage, epoxy_is_desktop_gl() ? kSeparableDesktop : kSeparableEs, body, defines, error);
    if (!s) return false;
    program_ = glCreateProgram();
    // Takes effect at the next link, so it has to come before glLinkProgram.
    glProgramParameteri(program_, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(program_, s);
    glLinkProgram(program_);
    // Once detached, the shader is freed by the delete below instead of living as long as the
    // program.
    glDetachShader(program_, s);
    glDeleteShader(s);
    return Linked(program_, error);
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexBody, const char* fragmentBody, std::string& error,
                     const std::string& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, VersionLine(), vertexBody, defines, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, VersionLine(), fragmentBody, defines, error);
    if (!fs) {
        // The vertex stage had already compiled, and no program owns it yet.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, so GL only marks both shaders here and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return Linked(program_, error);
}

void GlShader::Use() const { glUseProgram(program_); }

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine::gl
