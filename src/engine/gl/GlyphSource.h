#pragma once
// Where the renderer's glyph atlas gets its bitmaps: the window backend
// rasterises with SDL2_ttf. Called on the render thread (the main thread)
// only when a glyph is first needed at a pixel size; the bitmap is copied
// into the atlas at once, so it need only stay valid until the call returns.
#include <cstdint>
#include <vector>

namespace engine::gl {

struct GlyphBitmap {
    int width = 0;          // pixels; 0 for a blank glyph (space)
    int height = 0;
    int left = 0;           // from the pen position to the bitmap's left edge
    int top = 0;            // from the baseline up to the bitmap's top row
    int advance = 0;        // pen advance in pixels
    std::vector<std::uint8_t> coverage;  // width * height, top row first
};

struct FontMetrics {
    int ascent = 0;   // pixels above the baseline
    int lineSkip = 0; // baseline to baseline
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // False when no font has this character; the caller draws nothing for it.
    virtual bool Rasterize(char32_t codepoint, int pixelSize, bool bold, GlyphBitmap& out) = 0;
    virtual FontMetrics Metrics(int pixelSize, bool bold) = 0;
};

}  // namespace engine::gl
