#pragma once
// Turns the user-interface model into quads: every element of
// UiSystem::CollectDrawOrder in that order, Images as their sprite's shape
// (or a plain rectangle) tinted by the image colour, cropped by fillAmount
// and turned by the object's z rotation, with the sprite's caption; Texts
// laid out in their rectangles. Alphas are the model's: the graphic's
// colour times every CanvasGroup above it. Render thread only.
#include "engine/gl/QuadBatch.h"
#include "engine/gl/TextLayout.h"

#include <vector>

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class UiPainter {
public:
    explicit UiPainter(TextLayout& text) : text_(&text) {}
    void Paint(Engine& engine, QuadBatch& batch);

private:
    void PaintImage(const Image& image, QuadBatch& batch);
    void PaintText(const Text& text, QuadBatch& batch);

    TextLayout* text_;
    std::vector<GameObject*> order_;  // scratch, reused
};

}  // namespace engine::gl
