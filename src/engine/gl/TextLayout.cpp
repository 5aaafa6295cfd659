/*
 * Splits text into code points and lines, then adds one quad for each glyph that has a picture.
 * Break fills codepoints_ and lines_ and Emit reads them, so Break must run first and with the
 * same px and bold, or the stored widths would not fit the glyphs drawn. Emit works in pixels
 * around (0, 0) with y upwards and leaves it to a callback to move each corner into the screen or
 * the world. MeasureWidth overwrites the same two lists.
 */
#include "engine/gl/TextLayout.h"

#include "engine/gl/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

bool IsCjk(char32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }

}  // namespace

float TextLayout::Advance(char32_t cp, int px, bool bold) {
    const AtlasGlyph* g = atlas_->Find(cp, px, bold);
    // A code point without a glyph adds no width, which matches Emit passing over it.
    return g ? static_cast<float>(g->advance) : 0.0f;
}

// Wraps greedily: width grows glyph by glyph, and on overflow the line is cut at the last break
// noted. With 10-pixel glyphs and maxWidth 45, "ab cd" overflows at 'd' (50) and gives "ab" and
// "cd", each 20 wide. Empty text still gives one line, of width 0.
void TextLayout::Break(std::string_view text, int px, bool bold, float maxWidth) {
    codepoints_.clear();
    lines_.clear();
    for (std::size_t i = 0; i < text.size();) codepoints_.push_back(NextCodepoint(text, i));
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastBreak = 0;   // index where a wrapped line may start, 0 = none
    float widthAtBreak = 0;
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        const char32_t cp = codepoints_[i];
        if (cp == U'\n') {
            lines_.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        if (i > begin && (cp == U' ' || IsCjk(cp))) {
            // A space is left behind on the old line, so the next line starts after it; a CJK
            // character starts the next line itself.
            lastBreak = cp == U' ' ? i + 1 : i;
            widthAtBreak = width;
        }
        const float a = Advance(cp, px, bold);
        // With no break noted since the line began, a long word runs on past maxWidth uncut.
        if (width + a > maxWidth && lastBreak > begin) {
            const std::size_t end = codepoints_[lastBreak - 1] == U' ' ? lastBreak - 1 : lastBreak;
            lines_.push_back({begin, end, widthAtBreak});
            begin = lastBreak;
            // The glyphs from the break up to i now belong to the new line, so their advances are
            // summed again.
            width = 0;
            for (std::size_t k = begin; k < i; ++k) width += Advance(codepoints_[k], px, bold);
            lastBreak = 0;
        }
        width += a;
    }
    lines_.push_back({begin, codepoints_.size(), width});
}

template <class Place>
void TextLayout::Emit(QuadBatch& batch, int px, bool bold, TextAlign align, Color color, Place&& place) {
    const FontMetrics m = atlas_->Metrics(px, bold);
    const float lineSkip = static_cast<float>(m.lineSkip > 0 ? m.lineSkip : px);
    const float blockHeight = lineSkip * static_cast<float>(lines_.size());
    // Baseline of the first line from the block's vertical centre: capitals
    // (about 0.72 em tall) sit centred in each line's box.
    float baseline = blockHeight * 0.5f - lineSkip * 0.5f - 0.36f * static_cast<float>(px);
    // With px 20 and lineSkip 24, two lines get the baselines 4.8 and -19.2.
    for (const Line& line : lines_) {
        float x = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -line.width * 0.5f : -line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const AtlasGlyph* found = atlas_->Find(codepoints_[i], px, bold);
            if (!found) continue;
            const AtlasGlyph g = *found;  // a later Find may move the table
            if (g.width > 0) {
                const float x0 = x + static_cast<float>(g.left);
                const float y1 = baseline + static_cast<float>(g.top);
                const float x1 = x0 + static_cast<float>(g.width);
                const float y0 = y1 - static_cast<float>(g.height);
                batch.Add({place(x0, y0), place(x1, y0), place(x0, y1), place(x1, y1)}, {g.x0, g.y1}, {g.x1, g.y0},
                          color, QuadShape::Glyph, {static_cast<float>(g.width), static_cast<float>(g.height)});
            }
            x += static_cast<float>(g.advance);
        }
        baseline -= lineSkip;
    }
}

void TextLayout::AddScreenText(QuadBatch& batch, std::string_view text, const Rect& rect, int px, bool bold,
                               TextAlign align, Color color) {
    if (text.empty() || px <= 0 || color.a <= 0.0f) return;
    Break(text, px, bold, std::max(rect.width, static_cast<float>(px)));
    const float ax = align == TextAlign::Left ? rect.x : align == TextAlign::Center ? rect.x + rect.width * 0.5f
                                                                                    : rect.x + rect.width;
    const float ay = rect.y + rect.height * 0.5f;
    // Whole pixels keep glyphs crisp.
    const float ox = std::round(ax), oy = std::round(ay);
    Emit(batch, px, bold, align, color, [&](float x, float y) { return Vec3{ox + std::round(x), oy + std::round(y), 0}; });
}

void TextLayout::AddWorldText(QuadBatch& batch, std::string_view text, Vec3 origin, Vec3 right, Vec3 up, int px,
                              Color color) {
    if (text.empty() || px <= 0 || color.a <= 0.0f) return;
    // Real text does not reach 1e9 pixels, so only '\n' ends a line here.
    Break(text, px, false, 1e9f);
    Emit(batch, px, false, TextAlign::Center, color, [&](float x, float y) { return origin + right * x + up * y; });
}

float TextLayout::MeasureWidth(std::string_view text, int px, bool bold) {
    Break(text, px, bold, 1e9f);
    float w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return w;
}

}  // namespace engine::gl
