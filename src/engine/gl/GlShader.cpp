#include "engine/gl/GlShader.h"

#include <epoxy/gl.h>

namespace engine::gl {

namespace {

// The same precision on both kinds, so both draw the same pixels.
constexpr const char* kPrecision = "\nprecision highp float;\nprecision highp int;\n";

GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {GlShader::VersionLine(), kPrecision, defines.c_str(), body};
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

}  // namespace

const char* GlShader::VersionLine() { return epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es"; }

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexBody, const char* fragmentBody, std::string& error,
                     const std::string& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, defines, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine::gl
