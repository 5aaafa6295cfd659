/*
 * Decodes a PNG into packed RGB bytes and answers pixel questions about it. Both counting methods
 * read through At, which alone turns bottom-left coordinates into stored rows.
 */
#include "window/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

Picture Picture::Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width_, &p.height_, &channels, 3);
    if (!data) {
        p.width_ = p.height_ = 0;
        return p;
    }
    p.rgb_.assign(data, data + static_cast<std::size_t>(p.width_) * p.height_ * 3);
    stbi_image_free(data);
    return p;
}

Rgb Picture::At(engine::Vec2 p) const {
    if (!Contains(p)) return {};
    const int x = static_cast<int>(p.x);
    // Flips y: in a picture 960 high, y 0 reads row 959 and y 959 reads row 0.
    const int row = height_ - 1 - static_cast<int>(p.y);
    const unsigned char* px = &rgb_[(static_cast<std::size_t>(row) * width_ + x) * 3];
    return {px[0], px[1], px[2]};
}

int Picture::Count(const engine::Rect& rect, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    // Partly covered edge pixels count: x 10.4 with width 5.2 spans columns 10 to 15.
    for (int y = std::max(0, int(rect.y)); y < std::min(height_, int(std::ceil(rect.y + rect.height))); ++y)
        for (int x = std::max(0, int(rect.x)); x < std::min(width_, int(std::ceil(rect.x + rect.width))); ++x)
            if (test(At({float(x), float(y)}))) ++n;
    return n;
}

int Picture::CountDifferent(const Picture& other, const engine::Rect& rect, int threshold) const {
    int n = 0;
    for (int y = std::max(0, int(rect.y)); y < std::min(height_, int(std::ceil(rect.y + rect.height))); ++y)
        for (int x = std::max(0, int(rect.x)); x < std::min(width_, int(std::ceil(rect.x + rect.width))); ++x) {
            const engine::Vec2 p{float(x), float(y)};
            // Where the other picture is smaller, its missing pixels compare as black.
            if (At(p).DistanceTo(other.At(p)) > threshold) ++n;
        }
    return n;
}
