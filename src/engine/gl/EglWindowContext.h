#pragma once
// An OpenGL context that draws straight into a window the host owns (the
// desktop counterpart of an Android SurfaceView's native window): EGL's X11
// platform and a window surface on the host's X window, given by its id.
// The context talks to the X server over a connection of its own to the same
// display, so the game's thread never waits on the host toolkit's lock (AWT's)
// to draw or swap. The surface follows the window's size by itself: Size()
// gives it as the driver sees it now. Desktop OpenGL 3.3 core or OpenGL ES
// 3.0 as asked, as EglOffscreenContext. Created, used and destroyed on one
// thread, current on it from Open() until destruction.
//
// The host must destroy this before its window goes: once the window is
// gone, eglSwapBuffers still says true and nothing shows (the host stops the
// game where Android's surfaceDestroyed comes, AWT's removeNotify).
#include "engine/RenderOptions.h"

#include <memory>
#include <string>

namespace engine::gl {

class EglWindowContext {
public:
    // `display`: the X display's name ("" for $DISPLAY); `window`: the X window id.
    static std::unique_ptr<EglWindowContext> Open(GlApi api, const std::string& display, unsigned long window,
                                                  std::string& error);
    ~EglWindowContext();
    EglWindowContext(const EglWindowContext&) = delete;
    EglWindowContext& operator=(const EglWindowContext&) = delete;

    // Shows the frame drawn into the default framebuffer; false when EGL refuses.
    bool Swap();
    // The window surface's size in pixels now.
    void Size(int& width, int& height) const;
    GlApi api() const { return api_; }

private:
    EglWindowContext() = default;
    void* x11_ = nullptr;  // Display*: the connection of our own
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    GlApi api_ = GlApi::Auto;
};

}  // namespace engine::gl
