#include "engine/gl/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::gl {

bool WritePng(const std::string& path, int width, int height, std::vector<unsigned char>& px, std::string& error) {
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    const auto parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    stbi_flip_vertically_on_write(1);
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
        error = errno ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

}  // namespace engine::gl
