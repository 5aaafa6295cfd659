#include "engine/gl/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

namespace engine::gl {

namespace {
// Each glyph's cell has a blank texel on every side, uploaded with the glyph:
// linear filtering at the glyph's edge reads blank, and nothing outside the
// cells is ever read.
constexpr int kBorder = 1;

unsigned MakeTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Left undefined rather than cleared from a buffer of zeros: only the
    // glyphs' cells, borders included, are ever read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

GlyphAtlas::GlyphAtlas(GlyphSource& source, int firstHeight)
    : source_(&source), height_(std::clamp(firstHeight, 1, kMaxHeight)) {
    texture_ = MakeTexture(kWidth, height_);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

FontMetrics GlyphAtlas::Metrics(int px, bool bold) {
    // Metrics belong to a size and weight, not to a character, so code point 0 fills that part of
    // the key.
    const auto key = Key(0, px, bold);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) it = metrics_.emplace(key, source_->Metrics(px, bold)).first;
    return it->second;
}

const AtlasGlyph* GlyphAtlas::Find(char32_t cp, int px, bool bold) {
    const auto key = Key(cp, px, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (missing_.count(key)) return nullptr;
    if (!source_->Rasterize(cp, px, bold, scratch_)) {
        missing_[key] = true;
        return nullptr;
    }
    int x = 0, y = 0;
    const int cellW = scratch_.width + 2 * kBorder, cellH = scratch_.height + 2 * kBorder;
    if (scratch_.width > 0 && (cellW > kWidth || cellH > kMaxHeight)) return nullptr;  // larger than any atlas
    bool placed = scratch_.width == 0 || Place(cellW, cellH, x, y);
    while (!placed && Grow()) placed = Place(cellW, cellH, x, y);
    if (!placed) {
        if (!warnedFull_) std::fprintf(stderr, "swish: glyph atlas full; cleared and refilled\n");
        warnedFull_ = true;
        Clear();
        if (!Place(cellW, cellH, x, y)) return nullptr;
    }
    if (scratch_.width > 0) {
        cell_.assign(static_cast<std::size_t>(cellW) * cellH, 0);
        for (int row = 0; row < scratch_.height; ++row)
            std::copy_n(scratch_.coverage.begin() + static_cast<std::ptrdiff_t>(row) * scratch_.width, scratch_.width,
                        cell_.begin() + static_cast<std::ptrdiff_t>(row + kBorder) * cellW + kBorder);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, cellW, cellH, GL_RED, GL_UNSIGNED_BYTE, cell_.data());
        x += kBorder;
        y += kBorder;
    }
    AtlasGlyph g{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + scratch_.width),
                 static_cast<float>(y + scratch_.height), scratch_.width, scratch_.height, scratch_.left, scratch_.top,
                 scratch_.advance};
    return &glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > kWidth || h > height_) return false;
    if (shelfX_ + w > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > height_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

// A texture twice as tall, the rows in use copied into it through a read
// framebuffer (a plain copy on every driver: same format, same size), so
// every glyph stays at its texels. The caller's read framebuffer is put back.
bool GlyphAtlas::Grow() {
    if (height_ >= kMaxHeight) return false;
    const int taller = std::min(height_ * 2, kMaxHeight);
    const unsigned next = MakeTexture(kWidth, taller);
    const int used = std::min(height_, shelfY_ + shelfHeight_);
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool copied = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (copied && used > 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, used);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture_);
    texture_ = next;
    height_ = taller;
    if (!copied) Clear();  // rasterised again as they are drawn
    return true;
}

void GlyphAtlas::Clear() {
    ++clears_;
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace engine::gl
