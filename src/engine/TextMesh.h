#pragma once
// Text drawn in the 3D world at its object's transform, facing the camera
// (floating gem texts, 3D labels). SetText emits "text" like Text does.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class TextMesh : public Behaviour<TextMesh> {
public:
    TextMesh() = default;
    explicit TextMesh(std::string initial) : text_(std::move(initial)) {}

    Color color{1, 1, 1, 1};
    float characterSize = 0.1f;  // world units per line height
    int fontSize = 64;           // raster size of the glyphs

    const std::string& text() const { return text_; }
    void SetText(std::string text);

private:
    std::string text_;
};

}  // namespace engine
