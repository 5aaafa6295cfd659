#pragma once
// Glyphs from SDL2_ttf, with fonts found through fontconfig: a Latin sans
// (bold for bold text) first, then a Japanese-capable face (IPAGothic when
// installed) for every character the first lacks. A face fontconfig cannot
// give (no fontconfig, as on Android, or a configuration with no fonts) comes
// from the fallback files, in their order: the first that has Latin letters
// for the Latin faces, the first that has kana for the Japanese one. A font
// that cannot be found or opened is logged once and skipped; with no font at
// all, glyphs come from a small built-in vector font covering printable
// ASCII, so text still shows. Each font file is opened when the source is
// made, before the first frame, with the kernel asked to read it ahead, and
// the font renderer reads from that open file what it needs, where it needs
// it (OpenedFile): the process holds the tables the renderer keeps, not the
// file (a CJK face is megabytes, of which a run draws a few dozen
// characters), and a glyph first drawn in a frame is read from the page
// cache. Each face is opened once and set to each pixel size as it is asked
// for. Main thread only.
#include "engine/gl/GlyphSource.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace engine::sdl {

class OpenedFile;

class TtfGlyphSource : public gl::GlyphSource {
public:
    using LogLine = std::function<void(std::string_view)>;
    // A fallback font: `data` its bytes, or empty to read the file `name`.
    struct FontFile {
        std::string name;
        std::vector<unsigned char> data;
    };
    explicit TtfGlyphSource(LogLine log, std::vector<FontFile> fallbacks = {});
    ~TtfGlyphSource() override;
    TtfGlyphSource(const TtfGlyphSource&) = delete;
    TtfGlyphSource& operator=(const TtfGlyphSource&) = delete;

    bool Rasterize(char32_t codepoint, int pixelSize, bool bold, gl::GlyphBitmap& out) override;
    gl::FontMetrics Metrics(int pixelSize, bool bold) override;

    // The font files in use, first choice first (empty: the built-in font).
    const std::vector<std::string>& files() const { return files_; }

private:
    enum Face { kRegular = 0, kBold = 1, kJapanese = 2, kFaces = 3 };
    // Fills the faces still empty from `fallbacks` (after fontconfig).
    void TakeFallbacks(std::vector<FontFile> fallbacks);
    TTF_Font* FontFor(int face, int pixelSize);
    static bool FallbackGlyph(char32_t codepoint, int pixelSize, gl::GlyphBitmap& out);

    LogLine log_;
    bool ttfReady_ = false;
    std::string paths_[kFaces];
    // A font file's bytes, shared by the faces that use the same file: the
    // open file, or its bytes in memory.
    struct Bytes {
        std::shared_ptr<const void> owner;  // the open file, or the vector the bytes came in
        const unsigned char* data = nullptr;
        const OpenedFile* file = nullptr;
        std::size_t size = 0;
        bool empty() const { return size == 0; }
    };
    static Bytes Load(const std::string& path);
    static Bytes Keep(std::vector<unsigned char> data);
    // A new stream over the bytes, for the font renderer to own.
    static SDL_RWops* Stream(const Bytes& bytes);

    Bytes data_[kFaces];
    std::vector<std::string> files_;
    // One font per face, set to the size asked for last: a face opened per
    // size would hold a copy of the file's tables and a glyph cache each.
    TTF_Font* fonts_[kFaces] = {};
    int sizes_[kFaces] = {};
};

}  // namespace engine::sdl
