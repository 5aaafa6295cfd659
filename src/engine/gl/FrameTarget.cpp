/*
 * Keeps one set of GL names for the object's whole life and lets Resize() replace only the storage
 * behind them, so the value of fbo() stays the same after the first call.
 */
#include "engine/gl/FrameTarget.h"

#include <epoxy/gl.h>

namespace engine::gl {

namespace {

// Asked for one sample, a driver may still give its smallest multisampled
// count (llvmpipe gives 4): without multisampling the storage is plain.
void Store(unsigned buffer, int samples, GLenum format, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

}  // namespace

FrameTarget::~FrameTarget() {
    // The names are 0 until the first Resize(), so a target never used makes no GL call here.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void FrameTarget::Resize(int width, int height, int samples) {
    // The usual case from frame to frame: nothing is allocated, and the old pixels stay, which
    // redrawing a frame in part depends on.
    if (fbo_ && width == width_ && height == height_ && samples == samples_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return;
    }
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        if (withDepth_) glGenRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    Store(color_, samples, GL_RGBA8, width, height);
    if (withDepth_) Store(depth_, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // One buffer serves as both depth and stencil through the combined attachment point.
    if (withDepth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

}  // namespace engine::gl
