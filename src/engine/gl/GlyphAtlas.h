#pragma once
// One single-channel texture holding every glyph drawn so far, keyed by
// character, pixel size and weight: a glyph is rasterised once, the first
// time it is drawn, and every text on screen then draws from this one
// texture in one batch. Rows are packed shelf by shelf; when the texture is
// full it is cleared and refilled from the glyphs of the following frames
// (logged once). Render thread only; pointers it returns stay valid until
// the next Find that adds a glyph.
#include "engine/gl/GlyphSource.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct AtlasGlyph {
    float u0, v0, u1, v1;  // texture coordinates, v0 the top row
    int width, height, left, top, advance;
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    explicit GlyphAtlas(GlyphSource& source);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when no font has the character.
    const AtlasGlyph* Find(char32_t codepoint, int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize, bool bold);
    unsigned texture() const { return texture_; }
    // Counts the times the texture was cleared: glyphs placed before may be gone.
    long clears() const { return clears_; }

private:
    static std::uint64_t Key(char32_t cp, int px, bool bold) {
        return (std::uint64_t(cp) << 16) | (std::uint64_t(px & 0x7FFF) << 1) | (bold ? 1u : 0u);
    }
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    GlyphSource* source_;
    unsigned texture_ = 0;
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
