#pragma once
// An OpenGL context with no window, for drawing offscreen: desktop OpenGL
// 3.3 core or OpenGL ES 3.0 as asked (either: desktop where the driver gives
// it), from EGL on Mesa's surfaceless platform when the EGL library offers
// it (no display server needed), else EGL's default display with a 1x1
// pbuffer. The renderer draws into its own framebuffer, so nothing is drawn
// to the context's own surface. Open() fails with one line of reason (no
// EGL, no such GL). Created, used and destroyed on one thread; the context
// is current on it from Open() until destruction.
#include "engine/RenderOptions.h"

#include <memory>
#include <string>

namespace engine::gl {

class EglOffscreenContext {
public:
    static std::unique_ptr<EglOffscreenContext> Open(GlApi api, std::string& error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Which EGL platform it runs on ("surfaceless" or "default"), for the log.
    const char* platform() const { return platform_; }
    // The kind of context it got: Desktop or Es.
    GlApi api() const { return api_; }

private:
    EglOffscreenContext(void* display, void* context, void* surface, const char* platform, GlApi api)
        : display_(display), context_(context), surface_(surface), platform_(platform), api_(api) {}
    void* display_;
    void* context_;
    void* surface_;
    const char* platform_;
    GlApi api_;
};

}  // namespace engine::gl
