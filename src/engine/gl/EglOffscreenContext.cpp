/*
 * Opens an OpenGL context with no window and leaves it current on the calling thread. Open picks a
 * display, then tries desktop GL and OpenGL ES in turn, and the first kind that passes every step
 * is handed to an object that owns the context and surface. The destructor releases both, so it
 * belongs on the thread where the context is current.
 */
#include "engine/gl/EglOffscreenContext.h"

#include "engine/gl/EglSetup.h"

#include <epoxy/egl.h>


namespace engine::gl {


std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Open(GlApi api, std::string& error) {
    // No libEGL at all: epoxy would abort on the first call, so ask first.
    if (!epoxy_has_egl()) {
        error = "no EGL library to draw offscreen with (install libegl1 and Mesa's libegl-mesa0)";
        return nullptr;
    }
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    const char* platform = "default";
    // The surfaceless platform needs no display server; both extensions must be present before its
    // enum and entry point may be used.
    if (HasEglExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        HasEglExtension(clientExtensions, "EGL_EXT_platform_base")) {
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        platform = "surfaceless";
    }
    // Also reached when the surfaceless request gave no display, so the platform name is set back
    // to match.
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        platform = "default";
    }
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = EglFailure("eglInitialize");
        return nullptr;
    }
    std::string failures;
    // Auto tries desktop first and ES only if that fails; a specific request skips the other kind.
    // If both fail, the message holds both reasons joined by "; ".
    for (const GlApi kind : {GlApi::Desktop, GlApi::Es}) {
        if (api != GlApi::Auto && api != kind) continue;
        const bool es = kind == GlApi::Es;
        auto failed = [&](const char* what) {
            failures += (failures.empty() ? "" : "; ") + EglFailure(what);
        };
        // The bound API is per-thread state that eglCreateContext reads, so it must be set before
        // the context is made.
        if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
            failed(es ? "eglBindAPI(OpenGL ES)" : "eglBindAPI(OpenGL)");
            continue;
        }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                           EGL_RED_SIZE,        8,
                                           EGL_GREEN_SIZE,      8,
                                           EGL_BLUE_SIZE,       8,
                                           EGL_ALPHA_SIZE,      8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        // The call can succeed with zero matches, hence the separate check of the count.
        if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found == 0) {
            failed(es ? "eglChooseConfig (an RGBA8 OpenGL ES 3 pbuffer config)"
                      : "eglChooseConfig (an RGBA8 OpenGL pbuffer config)");
            continue;
        }
        EGLContext context = CreateEglContext(display, config, kind);
        if (context == EGL_NO_CONTEXT) {
            failed(es ? "eglCreateContext (OpenGL ES 3.0)" : "eglCreateContext (OpenGL 3.3 core)");
            continue;
        }
        // One pixel is enough to make the context current; larger pictures need a framebuffer
        // object.
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
            failed("eglMakeCurrent");
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            continue;
        }
        return std::unique_ptr<EglOffscreenContext>(
            new EglOffscreenContext(display, context, surface, platform, kind));
    }
    error = failures;
    eglTerminate(display);
    return nullptr;
}

EglOffscreenContext::~EglOffscreenContext() {
    // EGL puts off destroying a context or surface while it is current, so both are unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    // Not eglTerminate: Mesa's displays are shared by the process, and a
    // second game in the same process opens the same one again.
    eglReleaseThread();
}

}  // namespace engine::gl
