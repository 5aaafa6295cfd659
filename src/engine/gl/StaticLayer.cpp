#include "engine/gl/StaticLayer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

namespace engine::gl {

namespace {

bool ById(const void* a, const void* b) { return std::less<const void*>{}(a, b); }

}  // namespace

bool StaticLayer::SameDrawing(const Item& a, const Item& b) {
    const SurfaceParams& s = a.surface;
    const SurfaceParams& t = b.surface;
    return a.id == b.id && a.mesh == b.mesh && a.model == b.model && s.color == t.color && s.emission == t.emission &&
           s.gloss == t.gloss && s.offset == t.offset && s.pattern == t.pattern;
}

StaticLayer::Start StaticLayer::Plan(const View& view, const std::vector<Item>& items) {
    now_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const auto seen = std::lower_bound(last_.begin(), last_.end(), item.id,
                                           [](const Seen& s, const void* id) { return ById(s.item.id, id); });
        const bool unchanged = seen != last_.end() && SameDrawing(seen->item, item);
        now_.push_back({item, unchanged ? seen->unchangedFrames + 1 : 1, i});
    }
    std::sort(now_.begin(), now_.end(), [](const Seen& a, const Seen& b) { return ById(a.item.id, b.item.id); });
    const bool viewStill = haveLastView_ && view == lastView_;
    const int stillBefore = viewStill ? 0 : stillFrames_;  // how long the view before this one stood
    stillFrames_ = viewStill ? stillFrames_ + 1 : 1;
    lastView_ = view;
    haveLastView_ = true;

    inLayer_.assign(items.size(), 0);
    Start start = Start::Clear;
    if (valid_ && view == view_) {
        // Each mesh of the layer must be drawn now exactly as it is in it; the
        // lists are sorted alike, so one walk pairs them.
        bool intact = true;
        auto held = layer_.begin();
        for (const Seen& s : now_) {
            if (held != layer_.end() && held->item.id == s.item.id) {
                if (!SameDrawing(held->item, s.item)) intact = false;
                inLayer_[s.index] = 1;
                ++held;
            } else if (held != layer_.end() && ById(held->item.id, s.item.id)) {
                intact = false;  // a mesh of the layer is no longer drawn
                break;
            } else if (s.item.required) {
                intact = false;  // the layer was drawn without it
            }
        }
        if (held != layer_.end()) intact = false;
        if (intact) start = Start::Reuse;
    }
    if (start != Start::Reuse) {
        valid_ = false;
        layer_.clear();
        inLayer_.assign(items.size(), 0);
        // A camera moving frame by frame gets no layer: each would be drawn once.
        bool settled = stillFrames_ >= kSettleFrames || stillBefore >= kSettleFrames;
        for (const Seen& s : now_)
            if (s.item.required && s.unchangedFrames < kSettleFrames) settled = false;
        if (settled) {
            for (const Seen& s : now_)
                if (s.unchangedFrames >= kSettleFrames) {
                    layer_.push_back(s);
                    inLayer_[s.index] = 1;
                }
            if (!layer_.empty()) {
                valid_ = true;
                view_ = view;
                start = Start::Rebuild;
                ++rebuilds_;
            }
        }
    }
    last_.swap(now_);
    return start;
}

void StaticLayer::BeginRebuild(const int* box) {
    // The frame's own formats, so the copy is a plain copy of the buffers.
    target_.Resize(view_.width, view_.height, view_.samples);
    glViewport(0, 0, view_.width, view_.height);
    if (box) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    }
    glClearColor(view_.background.r, view_.background.g, view_.background.b, 1);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    TakeAsDrawn();
}

bool StaticLayer::Changes(std::vector<Item>& changed) const {
    changed.clear();
    if (!drawnValid_ || !(drawnView_ == view_)) return false;
    auto was = drawn_.begin();
    auto is = layer_.begin();
    while (was != drawn_.end() || is != layer_.end()) {
        if (is == layer_.end() || (was != drawn_.end() && ById(was->item.id, is->item.id))) {
            changed.push_back((was++)->item);
        } else if (was == drawn_.end() || ById(is->item.id, was->item.id)) {
            changed.push_back((is++)->item);
        } else {
            if (!SameDrawing(was->item, is->item)) {
                changed.push_back(was->item);
                changed.push_back(is->item);
            }
            ++was;
            ++is;
        }
    }
    return true;
}

void StaticLayer::CopyInto(unsigned target, const int* box) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Depth with stencil: the whole buffer, which a driver copies as it is
    // (depth alone is drawn through a shader on Mesa).
    const int x0 = box ? box[0] : 0, y0 = box ? box[1] : 0;
    const int x1 = box ? x0 + box[2] : target_.width(), y1 = box ? y0 + box[3] : target_.height();
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine::gl
