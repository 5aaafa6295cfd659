#pragma once
// Writes RGBA pixels as a PNG file. The rows arrive bottom row first (as
// OpenGL reads them) and are written top row first, with alpha forced
// opaque so the picture shows as it did on screen.
#include <string>
#include <vector>

namespace engine::gl {

bool WritePng(const std::string& path, int width, int height, std::vector<unsigned char>& rgbaBottomUp,
              std::string& error);

}  // namespace engine::gl
