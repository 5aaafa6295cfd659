/*
 * Opens an X connection of its own, starts EGL on it and tries the allowed kinds of GL in turn
 * until one gives a config, a context and a surface that can be made current. The connection and
 * the display are stored in the object as soon as they are usable, so a later failure in Open()
 * releases them through the destructor. Context and surface are stored only on success; a failed
 * try cleans up its own. Swap() and Size() work on that stored display and surface, on the thread
 * where Open() made them current.
 */
#include "engine/gl/EglWindowContext.h"

#include "engine/gl/EglSetup.h"

#include <X11/Xlib.h>
#include <epoxy/egl.h>

namespace engine::gl {

namespace {

// A window config of `renderable` whose native visual is the window's, else
// the first window config of that kind.
EGLConfig ChooseConfig(EGLDisplay display, EGLint renderable, VisualID visual) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, renderable,
                                 EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,              EGL_NONE};
    // At most 64 configs are looked at; if none of them has the window's visual, the first one is
    // used.
    EGLConfig configs[64];
    EGLint found = 0;
    if (!eglChooseConfig(display, attributes, configs, 64, &found) || found == 0) return nullptr;
    for (EGLint i = 0; i < found; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id) && static_cast<VisualID>(id) == visual)
            return configs[i];
    }
    return configs[0];
}

}  // namespace

std::unique_ptr<EglWindowContext> EglWindowContext::Open(GlApi api, const std::string& displayName,
                                                         unsigned long window, std::string& error) {
    // Asked before any other EGL call, because libepoxy ends the process when it has to resolve a
    // function from a library it cannot load.
    if (!epoxy_has_egl()) {
        error = "no EGL library to draw with (install libegl1 and Mesa's libegl-mesa0)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<EglWindowContext> made(new EglWindowContext());
    Display* x11 = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!x11) {
        error = "cannot connect to the X display " + (displayName.empty() ? std::string("$DISPLAY") : displayName);
        return nullptr;
    }
    made->x11_ = x11;
    XWindowAttributes attributes{};
    if (!window || !XGetWindowAttributes(x11, static_cast<Window>(window), &attributes)) {
        error = "the host's window " + std::to_string(window) + " is not a window on that display";
        return nullptr;
    }
    // The extension's names: the EGL version (1.5 has them in core) is known only per display.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasEglExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !(HasEglExtension(clientExtensions, "EGL_EXT_platform_x11") || HasEglExtension(clientExtensions, "EGL_KHR_platform_x11"))) {
        error = "this EGL has no X11 platform (EGL_EXT_platform_x11)";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, x11, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = EglFailure("eglInitialize (X11 platform)");
        return nullptr;
    }
    // Stored only once initialised: from here on the destructor also terminates the display.
    made->display_ = display;
    const VisualID visual = attributes.visual ? XVisualIDFromVisual(attributes.visual) : 0;
    std::string failures;
    // Auto tries desktop GL first, then ES. Each failed step adds its reason to `failures`, joined
    // with "; ", so the caller sees why both were refused.
    for (const GlApi kind : {GlApi::Desktop, GlApi::Es}) {
        if (api != GlApi::Auto && api != kind) continue;
        const bool es = kind == GlApi::Es;
        auto failed = [&](const std::string& what) { failures += (failures.empty() ? "" : "; ") + what; };
        // eglCreateContext makes a context of the API bound at that moment, so the binding has to
        // come first and again for each kind.
        if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
            failed(EglFailure(es ? "eglBindAPI(OpenGL ES)" : "eglBindAPI(OpenGL)"));
            continue;
        }
        EGLConfig config = ChooseConfig(display, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, visual);
        if (!config) {
            failed(EglFailure(es ? "eglChooseConfig (an OpenGL ES 3 window config)" : "eglChooseConfig (an OpenGL window config)"));
            continue;
        }
        EGLContext context = CreateEglContext(display, config, kind);
        if (context == EGL_NO_CONTEXT) {
            failed(EglFailure(es ? "eglCreateContext (OpenGL ES 3.0)" : "eglCreateContext (OpenGL 3.3 core)"));
            continue;
        }
        Window native = static_cast<Window>(window);
        // The platform call takes a pointer to the X window id, not the id itself as
        // eglCreateWindowSurface does.
        EGLSurface surface = eglCreatePlatformWindowSurfaceEXT(display, config, &native, nullptr);
        if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
            failed(EglFailure(surface == EGL_NO_SURFACE ? "eglCreatePlatformWindowSurfaceEXT" : "eglMakeCurrent"));
            // `made` does not hold these two yet, so its destructor would not free them.
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            continue;
        }
        // Acts on the surface current on this thread, so it has to follow eglMakeCurrent; 0 means
        // a swap does not wait for the display's refresh.
        eglSwapInterval(display, 0);  // the host paces the frames
        made->context_ = context;
        made->surface_ = surface;
        made->api_ = kind;
        return made;
    }
    error = failures;
    return nullptr;
}

EglWindowContext::~EglWindowContext() {
    if (display_) {
        // A context or surface that is still current is only marked for deletion, so both are let
        // go first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        // This display is ours alone (our own X connection): it goes with it.
        eglTerminate(display_);
        eglReleaseThread();
    }
    // Last, because EGL uses this connection until its display is terminated; after an early
    // failure in Open() it may be the only thing to release.
    if (x11_) XCloseDisplay(static_cast<Display*>(x11_));
}

bool EglWindowContext::Swap() { return eglSwapBuffers(display_, surface_) == EGL_TRUE; }

void EglWindowContext::Size(int& width, int& height) const {
    // A failed query leaves its value untouched, so the size then reads as 0.
    EGLint w = 0, h = 0;
    eglQuerySurface(display_, surface_, EGL_WIDTH, &w);
    eglQuerySurface(display_, surface_, EGL_HEIGHT, &h);
    width = w;
    height = h;
}

}  // namespace engine::gl
