/*
 * Stateless helpers for opening a context: matching names in an extension list, wording a failure
 * and creating a context at the version its kind needs.
 */
#include "engine/gl/EglSetup.h"

#include <cstdio>
#include <cstring>

namespace engine::gl {

bool HasEglExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    // A longer name can contain this one, so a hit counts only between spaces or the list's ends;
    // otherwise the search goes on behind it.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglFailure(const char* what) {
    char code[16];
    // eglGetError also resets the thread's error, so call this right after the failed call and
    // once.
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

EGLContext CreateEglContext(EGLDisplay display, EGLConfig config, GlApi kind) {
    const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, kind == GlApi::Es ? esAttributes : desktopAttributes);
}

}  // namespace engine::gl
