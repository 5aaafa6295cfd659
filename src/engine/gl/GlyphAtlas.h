#pragma once
// One single-channel texture holding every glyph drawn so far, keyed by
// character, pixel size and weight: a glyph is rasterised once, the first
// time it is drawn, and every text on screen then draws from this one
// texture in one batch. Rows are packed shelf by shelf across the full
// width. The texture starts a few shelves tall and doubles its height when
// a glyph does not fit, the glyphs placed so far copied over where they
// were (a software rasteriser keeps a texture's whole storage resident, and
// the court's texts fill an eighth of the largest atlas); a glyph's place is
// in texels, so it stays right as the texture grows, and a batch turns it
// into texture coordinates when it draws. When the largest atlas is full it
// is cleared and refilled from the glyphs of the following frames (logged
// once). Render thread only; pointers it returns stay valid until the next
// Find that adds a glyph.
#include "engine/gl/GlyphSource.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct AtlasGlyph {
    float x0, y0, x1, y1;  // the bitmap's corners in atlas texels, y0 its top row
    int width, height, left, top, advance;
};

class GlyphAtlas {
public:
    static constexpr int kWidth = 2048;
    static constexpr int kMaxHeight = 2048;
    static constexpr int kFirstHeight = 256;

    explicit GlyphAtlas(GlyphSource& source, int firstHeight = kFirstHeight);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when no font has the character.
    const AtlasGlyph* Find(char32_t codepoint, int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize, bool bold);
    unsigned texture() const { return texture_; }
    int width() const { return kWidth; }
    int height() const { return height_; }
    // Counts the times the texture was cleared: glyphs placed before may be gone.
    long clears() const { return clears_; }

private:
    static std::uint64_t Key(char32_t cp, int px, bool bold) {
        return (std::uint64_t(cp) << 16) | (std::uint64_t(px & 0x7FFF) << 1) | (bold ? 1u : 0u);
    }
    bool Place(int w, int h, int& x, int& y);
    bool Grow();
    void Clear();

    GlyphSource* source_;
    unsigned texture_ = 0;
    int height_ = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::unordered_map<std::uint64_t, bool> missing_;
    std::unordered_map<std::uint64_t, FontMetrics> metrics_;
    GlyphBitmap scratch_;
    std::vector<std::uint8_t> cell_;  // the glyph with its blank border, as uploaded
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool warnedFull_ = false;
    long clears_ = 0;
};

}  // namespace engine::gl
