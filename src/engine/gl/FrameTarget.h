#pragma once
// A framebuffer of renderbuffers: RGBA8 colour and, when asked, 24-bit depth
// with stencil, at a size and sample count. The frame, its resolved copy and
// the static layer are each one; those of equal size, samples and parts copy
// into each other as plain copies of the buffers. Made on the first Resize;
// render thread, with the owner's context current, destruction included.
namespace engine::gl {

class FrameTarget {
public:
    explicit FrameTarget(bool withDepth) : withDepth_(withDepth) {}
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Gives the buffers this size and sample count (storage is made again
    // only when either changes); leaves the framebuffer bound.
    void Resize(int width, int height, int samples);
    unsigned fbo() const { return fbo_; }
    bool made() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool withDepth_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace engine::gl
