#pragma once
// Lays text out into glyph quads: UTF-8 decoded, broken at '\n' and wrapped
// at word boundaries (or before any CJK character) to a width, each line
// aligned, the block centred vertically on its anchor. Glyphs come from the
// atlas, so laying out the same text again rasterises nothing.
// Render thread only.
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/QuadBatch.h"

#include <string_view>
#include <vector>

namespace engine::gl {

class TextLayout {
public:
    explicit TextLayout(GlyphAtlas& atlas) : atlas_(&atlas) {}

    // Screen text inside `rect` (pixels), at `px` pixels per em.
    void AddScreenText(QuadBatch& batch, std::string_view text, const Rect& rect, int px, bool bold,
                       TextAlign align, Color color);
    // World text centred on `origin`, its pixels mapped along `right` and `up`
    // (world units per pixel already applied), never wrapped.
    void AddWorldText(QuadBatch& batch, std::string_view text, Vec3 origin, Vec3 right, Vec3 up, int px,
                      Color color);
    // Width in pixels of the widest line, unwrapped.
    float MeasureWidth(std::string_view text, int px, bool bold);

private:
    struct Line {
        std::size_t begin, end;  // into codepoints_
        float width;
    };
    void Break(std::string_view text, int px, bool bold, float maxWidth);
    float Advance(char32_t cp, int px, bool bold);
    template <class Place>
    void Emit(QuadBatch& batch, int px, bool bold, TextAlign align, Color color, Place&& place);

    GlyphAtlas* atlas_;
    std::vector<char32_t> codepoints_;  // scratch, reused
    std::vector<Line> lines_;           // scratch, reused
};

}  // namespace engine::gl
