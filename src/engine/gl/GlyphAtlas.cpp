/*
 * Caches rasterised glyphs in a texture and remembers where each one lies. On a miss, Find has the
 * source fill scratch_, asks Place for a free spot, uploads the coverage there and stores the
 * texture coordinates with the pen metrics. When Place has no room, Clear resets the packing and
 * Find tries once more from the empty state.
 */
#include "engine/gl/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

namespace engine::gl {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas(GlyphSource& source) : source_(&source) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(kSize) * kSize, 0);
    // Rows of one-byte texels are tightly packed; with GL's default alignment of 4, a glyph 5
    // pixels wide would be read as if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    // Remembers failed lookups too, so an absent character costs the source one attempt per size
    // and weight.
    if (missing_.count(key)) return nullptr;
    if (!source_->Rasterize(cp, px, bold, scratch_)) {
        missing_[key] = true;
        return nullptr;
    }
    int x = 0, y = 0;
    // A blank glyph such as a space takes no room and uploads nothing, but is still cached for its
    // advance.
    if (scratch_.width > 0 && !Place(scratch_.width, scratch_.height, x, y)) {
        if (!warnedFull_) std::fprintf(stderr, "swish: glyph atlas full; cleared and refilled\n");
        warnedFull_ = true;
        Clear();
        if (!Place(scratch_.width, scratch_.height, x, y)) return nullptr;  // larger than the atlas
    }
    if (scratch_.width > 0) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, scratch_.width, scratch_.height, GL_RED, GL_UNSIGNED_BYTE,
                        scratch_.coverage.data());
    }
    const float s = 1.0f / kSize;
    AtlasGlyph g{x * s, y * s, (x + scratch_.width) * s, (y + scratch_.height) * s,
                 scratch_.width, scratch_.height, scratch_.left, scratch_.top, scratch_.advance};
    return &glyphs_.emplace(key, g).first->second;
}

// Fills a shelf left to right and opens the next one below the tallest glyph so far. For example,
// with shelfX_ at 2020 a glyph 30 wide needs 2020 + 30 + 1 = 2051, more than 2048, so it starts a
// new shelf; if the old one began at 0 and was 40 high, the new one begins at 41.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kSize || h + kPadding > kSize) return false;
    if (shelfX_ + w + kPadding > kSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

// missing_ and metrics_ survive because they describe the source's fonts, not what the texture
// holds.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace engine::gl
