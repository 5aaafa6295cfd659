// The glyph atlas starts a few shelves tall and grows as glyphs come: text
// drawn from an atlas that grew, even in the middle of a batch, is the very
// picture the largest atlas from the start draws, on a desktop and an ES
// context (EGL offscreen, no display needed).
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/FrameTarget.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/TextLayout.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;

// Bitmaps that differ by character and size, with no font needed: a ramp
// crossed by a character-dependent stripe, up to 60 pixels tall.
class PatternGlyphs : public engine::gl::GlyphSource {
public:
    bool Rasterize(char32_t cp, int px, bool, engine::gl::GlyphBitmap& out) override {
        if (cp == U' ') {
            out = {};
            out.advance = px / 3;
            return true;
        }
        out.width = px / 2 + static_cast<int>(cp % 7);
        out.height = px + static_cast<int>(cp % 5);
        out.left = 1;
        out.top = out.height - 2;
        out.advance = out.width + 2;
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<std::size_t>(y) * out.width + x] =
                    static_cast<std::uint8_t>((x + y) * 255 / (out.width + out.height) ^ ((x + y + cp) % 9 == 0 ? 0xFF : 0));
        return true;
    }
    engine::gl::FontMetrics Metrics(int px, bool) override { return {px, px + px / 4}; }
};

struct Drawn {
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> again;  // the same batch drawn after more glyphs grew the atlas
    int atlasHeight = 0;
};

// Lays out many lines of distinct glyphs at several sizes into one batch and
// draws it over black. The first lines' glyphs go into the atlas before the
// later ones make it grow, so the batch holds glyphs from before and after.
Drawn DrawText(int firstHeight) {
    Drawn drawn;
    PatternGlyphs glyphs;
    engine::gl::GlyphAtlas atlas(glyphs, firstHeight);
    engine::gl::TextLayout layout(atlas);
    engine::gl::QuadBatch batch;
    std::string error;
    EXPECT_TRUE(batch.Init(error)) << error;
    engine::gl::FrameTarget target(false);
    target.Resize(kWidth, kHeight, 1);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    float y = kHeight - 30;
    for (int line = 0; line < 12; ++line) {
        std::string text;
        for (int k = 0; k < 14; ++k) text += static_cast<char>('!' + (line * 14 + k) % 90);
        text += " again";
        const int px = 14 + (line % 4) * 12;
        layout.AddScreenText(batch, text, {4, y - 20, kWidth - 8, 40}, px, line % 2 == 1, engine::TextAlign::Left,
                             {1, 0.9f, 0.8f, 1});
        y -= 30;
    }
    batch.Draw(glm::ortho(0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight), -1.0f, 1.0f), atlas, 0,
               batch.quadCount());
    drawn.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, drawn.rgba.data());
    // Glyphs looked up, not added to the batch, after it was uploaded: the batch drawn again is the same.
    for (char32_t cp = 0x3041; cp < 0x3041 + 80; ++cp) atlas.Find(cp, 60, false);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.Draw(glm::ortho(0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight), -1.0f, 1.0f), atlas, 0,
               batch.quadCount());
    drawn.again.resize(drawn.rgba.size());
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, drawn.again.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    drawn.atlasHeight = atlas.height();
    return drawn;
}

class GlyphAtlasGrowth : public ::testing::TestWithParam<engine::GlApi> {};

TEST_P(GlyphAtlasGrowth, DrawsWhatTheLargestAtlasDraws) {
    std::string why;
    auto context = engine::gl::EglOffscreenContext::Open(GetParam(), why);
    if (!context) GTEST_SKIP() << why;
    const Drawn largest = DrawText(engine::gl::GlyphAtlas::kMaxHeight);
    long lit = 0;
    for (std::size_t i = 0; i < largest.rgba.size(); i += 4) lit += largest.rgba[i] > 0;
    ASSERT_GT(lit, kWidth * kHeight / 20) << "the text drew almost nothing";
    EXPECT_EQ(largest.again, largest.rgba);
    for (const int first : {8, 32, engine::gl::GlyphAtlas::kFirstHeight}) {
        const Drawn grown = DrawText(first);
        EXPECT_EQ(grown.rgba, largest.rgba) << "starting " << first << " rows tall";
        EXPECT_EQ(grown.again, largest.rgba) << "starting " << first << " rows tall, drawn again after it grew";
        if (first < 256) {
            EXPECT_GT(grown.atlasHeight, first) << "the text should not fit " << first << " rows";
        }
        EXPECT_LT(grown.atlasHeight, engine::gl::GlyphAtlas::kMaxHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, GlyphAtlasGrowth, ::testing::Values(engine::GlApi::Desktop, engine::GlApi::Es),
                         [](const auto& info) { return std::string(engine::NameOf(info.param)); });

}  // namespace
