#pragma once
// A screenshot read back from its PNG file, addressed in screen pixels
// (origin bottom-left, as the game's coordinates are).
#include "engine/Math.h"
#include "engine/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Luma() const { return (r * 30 + g * 59 + b * 11) / 100; }
    int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Picture {
public:
    // Empty (width 0) when the file cannot be read.
    static Picture Load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(engine::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    Rgb At(engine::Vec2 p) const;
    // Pixels inside `rect` (clipped to the picture) for which `test` holds.
    int Count(const engine::Rect& rect, const std::function<bool(Rgb)>& test) const;
    // Pixels inside `rect` whose colours differ by more than `threshold` between the two pictures.
    int CountDifferent(const Picture& other, const engine::Rect& rect, int threshold) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;  // top row first, as stored
};
