/*
 * Turns characters into coverage bitmaps and line metrics, using a regular, a bold and a Japanese
 * face. The constructor finds a file per face through fontconfig, loads it, and fills faces still
 * without one from the caller's fallbacks. FontFor opens a face at its first use and resizes that
 * one font later; Metrics and Rasterize both go through it. An empty path means the face is
 * absent, and a face whose file cannot be read or opened has its path cleared. Where no face
 * serves, a built-in font covers printable ASCII.
 */
#include "engine/sdl/TtfGlyphSource.h"

#include "engine/sdl/OpenedFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine::sdl {

namespace {

// The file fontconfig picks for a pattern, or empty when it finds none.
std::string FindFont(const char* pattern) {
    std::string path;
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return path;
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(p);
    return path;
}

// The whole file, or empty when it cannot be read.
std::vector<unsigned char> ReadWhole(const std::string& path) {
    std::vector<unsigned char> data;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return data;
    const std::streamoff size = in.tellg();
    if (size <= 0) return data;
    data.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    return data;
}

}  // namespace

TtfGlyphSource::Bytes TtfGlyphSource::Load(const std::string& path) {
    std::shared_ptr<const OpenedFile> file = OpenedFile::Open(path);
    if (!file) return Keep(ReadWhole(path));  // what cannot be read where asked (a pipe, say) is read whole
    // Taken before the move, which leaves file null; the shared pointer in the Bytes then keeps
    // the OpenedFile alive for the raw pointer beside it.
    const OpenedFile* opened = file.get();
    const std::size_t size = file->size();
    return {std::move(file), nullptr, opened, size};
}

// Each call makes a new stream with its own position, so faces sharing one Bytes can be open
// together. SDL_RWFromConstMem copies nothing: the bytes must outlive the stream.
SDL_RWops* TtfGlyphSource::Stream(const Bytes& bytes) {
    return bytes.file ? bytes.file->Stream() : SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
}

// Puts the data behind a shared pointer, so faces can share a Bytes without copying the font, and
// takes the raw pointer from the vector in its final place.
TtfGlyphSource::Bytes TtfGlyphSource::Keep(std::vector<unsigned char> data) {
    if (data.empty()) return {};
    auto owned = std::make_shared<const std::vector<unsigned char>>(std::move(data));
    const unsigned char* bytes = owned->data();
    const std::size_t size = owned->size();
    return {std::move(owned), bytes, nullptr, size};
}

TtfGlyphSource::TtfGlyphSource(LogLine log, std::vector<FontFile> fallbacks) : log_(std::move(log)) {
    if (TTF_Init() != 0) {
        log_(std::string("no font renderer (") + TTF_GetError() + "); texts use the built-in font");
        // With ttfReady_ still false, FontFor returns null for every face and glyphs come from
        // FallbackGlyph.
        return;
    }
    ttfReady_ = true;
    const bool fontconfig = FcInit();
    if (fontconfig) {
        // Arial-metric faces first: the game's layouts were sized for them.
        paths_[kRegular] = FindFont("Liberation Sans,Arimo,Nimbus Sans,sans-serif:weight=regular");
        paths_[kBold] = FindFont("Liberation Sans,Arimo,Nimbus Sans,sans-serif:weight=bold");
        paths_[kJapanese] = FindFont("IPAGothic:lang=ja");
    }
    for (int face = 0; face < kFaces; ++face) {
        if (paths_[face].empty()) continue;
        // A face with the same file as an earlier one shares its bytes: if bold resolves to the
        // regular file, that file is loaded once. An earlier face that failed has an empty path by
        // now and cannot match.
        for (int earlier = 0; earlier < face && data_[face].empty(); ++earlier)
            if (paths_[earlier] == paths_[face]) data_[face] = data_[earlier];
        if (data_[face].empty()) data_[face] = Load(paths_[face]);
        if (data_[face].empty()) {
            log_("cannot read the font " + paths_[face] + "; skipped");
            paths_[face].clear();
        }
    }
    // Noted before the fallbacks fill in, so the log below can tell fontconfig's fonts from the
    // caller's.
    const bool foundAny = !paths_[kRegular].empty() || !paths_[kJapanese].empty();
    if (!fallbacks.empty() && (paths_[kRegular].empty() || paths_[kBold].empty() || paths_[kJapanese].empty()))
        TakeFallbacks(std::move(fallbacks));
    const char* lookup = fontconfig ? "no font found through fontconfig" : "fontconfig could not start";
    if (paths_[kRegular].empty() && paths_[kJapanese].empty())
        log_(std::string(lookup) + "; texts use the built-in font");
    else if (!foundAny)
        log_(std::string(lookup) + "; texts use the font " + (paths_[kRegular].empty() ? paths_[kJapanese] : paths_[kRegular]));
    if (!paths_[kRegular].empty() && paths_[kJapanese].empty())
        log_("no Japanese font found (install fonts-ipafont-gothic, or give one); Japanese texts will miss glyphs");
    for (const auto& p : paths_)
        if (!p.empty() && std::find(files_.begin(), files_.end(), p) == files_.end()) files_.push_back(p);
}

void TtfGlyphSource::TakeFallbacks(std::vector<FontFile> fallbacks) {
    for (FontFile& file : fallbacks) {
        const Bytes bytes = file.data.empty() ? Load(file.name) : Keep(std::move(file.data));
        if (bytes.empty()) {
            log_("cannot read the font " + file.name + "; skipped");
            continue;
        }
        // Which faces it can stand for: opened once, at a size that does not matter.
        SDL_RWops* rw = Stream(bytes);
        // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
        if (!font) {
            log_("cannot open the font " + file.name + " (" + TTF_GetError() + "); skipped");
            continue;
        }
        const bool latin = TTF_GlyphIsProvided32(font, U'A') != 0;
        const bool kana = TTF_GlyphIsProvided32(font, U'\u30b9') != 0;  // katakana "su"
        TTF_CloseFont(font);
        for (int face = 0; face < kFaces; ++face) {
            // A face already filled is left alone, so an earlier fallback wins, and one file with
            // both Latin and kana can fill all the gaps.
            if (!paths_[face].empty() || !(face == kJapanese ? kana : latin)) continue;
            paths_[face] = file.name;
            data_[face] = bytes;
        }
    }
}

// Open fonts read from streams over data_, so they are closed here, before the members go, and
// before TTF_Quit, which needs a TTF_Init that succeeded.
TtfGlyphSource::~TtfGlyphSource() {
    for (TTF_Font* font : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TtfGlyphSource::FontFor(int face, int px) {
    TTF_Font*& font = fonts_[face];
    if (font) {
        // Each glyph is drawn once into the atlas, so a size change (which
        // empties the font's own glyph cache) costs little.
        if (sizes_[face] != px && TTF_SetFontSize(font, px) == 0) sizes_[face] = px;
        // After a failed resize sizes_ still holds the old size, so the caller gets null rather
        // than glyphs of the wrong size.
        return sizes_[face] == px ? font : nullptr;
    }
    if (!ttfReady_ || paths_[face].empty()) return nullptr;
    SDL_RWops* rw = Stream(data_[face]);
    font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        log_("cannot open the font " + paths_[face] + " (" + TTF_GetError() + "); skipped");
        // Marks the face absent, so later calls return null above without trying or logging again.
        paths_[face].clear();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    sizes_[face] = px;
    return font;
}

gl::FontMetrics TtfGlyphSource::Metrics(int px, bool bold) {
    TTF_Font* font = FontFor(bold ? kBold : kRegular, px);
    if (!font) font = FontFor(kJapanese, px);
    // Matches FallbackGlyph's box: at 20 px this gives 16 and 24, the same as its top of 8 * 2 and
    // height of 12 * 2.
    if (!font) return {static_cast<int>(std::lround(px * 0.8)), static_cast<int>(std::lround(px * 1.2))};
    return {TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

// Takes the first face that has the character, so one missing from the bold face comes from
// regular, then Japanese. True with zero width means a blank that still advances the pen; false
// means no glyph was made.
bool TtfGlyphSource::Rasterize(char32_t cp, int px, bool bold, gl::GlyphBitmap& out) {
    TTF_Font* font = nullptr;
    for (int face : {bold ? int(kBold) : int(kRegular), int(kRegular), int(kJapanese)}) {
        TTF_Font* f = FontFor(face, px);
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
            font = f;
            break;
        }
    }
    if (!font) return FallbackGlyph(cp, px, out);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    out.advance = advance;
    out.width = out.height = 0;
    out.coverage.clear();
    if (cp == U' ' || maxx <= minx) return true;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return true;
    // In ARGB8888 the alpha sits in the top byte, and for blended text in opaque white the alpha
    // is the coverage, hence row[x] >> 24 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return true;
    // The surface is the glyph's cell: pen position at its left edge, the
    // font's ascent at its top row.
    out.width = rgba->w;
    out.height = rgba->h;
    out.left = 0;
    out.top = TTF_FontAscent(font);
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) out.coverage[static_cast<std::size_t>(y) * out.width + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool TtfGlyphSource::FallbackGlyph(char32_t cp, int px, gl::GlyphBitmap& out) {
    if (cp < 32 || cp > 126) return false;
    // stb_easy_font draws a 7-unit-high cell as quads; scaled to the pixel size.
    char text[2] = {static_cast<char>(cp), 0};
    float quads[4 * 4 * 64];  // the frame's own: games on other threads draw glyphs at once
    // Returns the number of quads; the buffer holds 64, at four vertices of four floats each.
    const int n = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof quads);
    const float scale = static_cast<float>(px) / 10.0f;
    const int advance = std::max(1, static_cast<int>(std::lround(stb_easy_font_width(text) * scale)));
    out.advance = advance;
    out.width = advance;
    out.height = std::max(1, static_cast<int>(std::lround(12 * scale)));
    out.left = 0;
    out.top = static_cast<int>(std::lround(8 * scale));
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int q = 0; q < n; ++q) {
        const float* v = quads + q * 16;  // four vertices of x, y, z, colour
        // Vertices 0 and 2 are opposite corners. Rounding down and up keeps thin strokes visible:
        // at 15 px the scale is 1.5, so a stroke from x 1 to 2 spans 1.5 to 3 and fills pixels 1
        // and 2.
        const int x0 = static_cast<int>(v[0] * scale), y0 = static_cast<int>(v[1] * scale);
        const int x1 = static_cast<int>(std::ceil(v[8] * scale)), y1 = static_cast<int>(std::ceil(v[9] * scale));
        for (int y = std::max(0, y0); y < std::min(out.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(out.width, x1); ++x)
                out.coverage[static_cast<std::size_t>(y) * out.width + x] = 255;
    }
    return true;
}

}  // namespace engine::sdl
