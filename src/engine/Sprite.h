#pragma once
// A picture for Image. Built in code: a named picture with a caption drawn on
// a rounded panel of its colour (the repository holds no binary images), or a
// known icon shape the renderer draws.
#include "engine/Math.h"

#include <string>

namespace engine {

struct Sprite {
    std::string name;
    std::string caption;                  // drawn centred, may be empty
    Color color{1, 1, 1, 1};
    enum class Shape { RoundedPanel, Rect, Circle, Gem, Heart, Finger, Court } shape = Shape::RoundedPanel;
};

}  // namespace engine
