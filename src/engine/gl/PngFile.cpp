/*
 * Encodes a bottom-up RGBA buffer as a PNG through stb, which passes its output to WriteChunk
 * instead of opening the file itself. PngSink carries the open file and the first write error
 * through that callback, and WritePng reports success only if encoding, flushing and closing all
 * went well.
 */
#include "engine/gl/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::gl {

namespace {

// stb's own file writer ignores failed writes (a full disk would pass for a
// saved picture); this one keeps the first error.
struct PngSink {
    std::FILE* file;
    int error = 0;
};

void WriteChunk(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (sink->error) return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), sink->file) != static_cast<std::size_t>(size))
        sink->error = errno ? errno : EIO;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, std::vector<unsigned char>& px, std::string& error) {
    // Changes the caller's buffer in place: every fourth byte, from index 3, is an alpha value.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    const auto parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A failure here needs no handling of its own, since fopen then fails and supplies the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    stbi_flip_vertically_on_write(1);
    PngSink sink{std::fopen(path.c_str(), "wb")};
    if (!sink.file) {
        error = std::strerror(errno);
        return false;
    }
    // Cleared so that a short write isn't blamed on an older, unrelated errno; EIO stands in when
    // none is set.
    errno = 0;
    const bool encoded = stbi_write_png_to_func(&WriteChunk, &sink, width, height, 4, px.data(), width * 4) != 0;
    // stdio buffers its output, so a full disk may show up only at the flush or the close.
    if (std::fflush(sink.file) != 0 && !sink.error) sink.error = errno ? errno : EIO;
    if (std::fclose(sink.file) != 0 && !sink.error) sink.error = errno ? errno : EIO;
    if (!encoded || sink.error) {
        error = sink.error ? std::strerror(sink.error) : "the picture could not be encoded";
        return false;
    }
    return true;
}

}  // namespace engine::gl
