#pragma once
// What the EGL contexts share: reading EGL's extension lists, naming a
// failed call with EGL's error, and making a context of either kind of GL
// (desktop OpenGL 3.3 core or OpenGL ES 3.0). The caller has bound the API
// of that kind (eglBindAPI). Any thread.
#include "engine/RenderOptions.h"

#include <epoxy/egl.h>

#include <string>

namespace engine::gl {

// Whether the space-separated `list` (eglQueryString's) holds `name`.
bool HasEglExtension(const char* list, const char* name);
// "`what` failed (EGL error 0x....)", with the thread's last EGL error.
std::string EglFailure(const char* what);
// A context of `kind` (Desktop or Es) for `config`; EGL_NO_CONTEXT when refused.
EGLContext CreateEglContext(EGLDisplay display, EGLConfig config, GlApi kind);

}  // namespace engine::gl
