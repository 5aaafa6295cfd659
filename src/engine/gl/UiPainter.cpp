/*
 * Walks the interface elements in draw order and adds their shapes and text to one quad batch.
 * Because the batch draws quads in the order they were added, that order alone decides what covers
 * what: an object's image comes before its text, a sprite before its caption, a shadow before its
 * letters. Sizes and alphas are worked out from the model on each call, and text is measured first
 * wherever it may have to shrink.
 */
#include "engine/gl/UiPainter.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

QuadShape ShapeOf(Sprite::Shape s) {
    switch (s) {
        case Sprite::Shape::RoundedPanel: return QuadShape::RoundedPanel;
        case Sprite::Shape::Rect: return QuadShape::Solid;
        case Sprite::Shape::Circle: return QuadShape::Circle;
        case Sprite::Shape::Gem: return QuadShape::Gem;
        case Sprite::Shape::Heart: return QuadShape::Heart;
        case Sprite::Shape::Finger: return QuadShape::Finger;
        case Sprite::Shape::Court: return QuadShape::Court;
    }
    // Reached only by a value outside the enum, which is drawn as a plain rectangle.
    return QuadShape::Solid;
}

// Pixels per canvas unit at this element, its own and its parents' scale included.
float PixelScale(const RectTransform& rt, const Rect& screen) {
    // An element 40 units high that covers 80 pixels gives 2. The division needs a positive
    // height, so others use the canvas scale, or 1 without a canvas.
    if (rt.size.y > 0.0f) return screen.height / rt.size.y;
    const Canvas* c = rt.gameObject().GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1.0f;
}

// c and s are the cosine and sine of the angle. Turning is anticlockwise with y up: at 90 degrees
// a point one pixel right of the pivot lands one pixel above it.
Vec3 Turn(Vec2 p, Vec2 pivot, float c, float s) {
    const Vec2 d = p - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0};
}

}  // namespace

void UiPainter::Paint(Engine& engine, QuadBatch& batch) {
    engine.ui().CollectDrawOrder(order_);
    for (GameObject* o : order_) {
        if (const auto* image = o->GetComponent<Image>(); image && image->enabled()) PaintImage(*image, batch);
        if (const auto* text = o->GetComponent<Text>(); text && text->enabled()) PaintText(*text, batch);
    }
}

void UiPainter::PaintImage(const Image& image, QuadBatch& batch) {
    const auto* rt = image.GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    Color c = image.color;
    QuadShape shape = QuadShape::Solid;
    if (image.sprite) {
        const Color s = image.sprite->color;
        c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        shape = ShapeOf(image.sprite->shape);
    } else if (image.gameObject().name().rfind("TutorialFinger", 0) == 0) {
        shape = QuadShape::Finger;  // the tutorial's pointer has no picture of its own
    }
    c.a *= image.EffectiveAlpha();
    if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;

    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const float w = r.width * fill;
    const float degrees = image.transform().eulerAngles().z;
    const float rad = degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // The pivot comes from the full rectangle, not the cropped width, so a turned bar does not
    // shift as its fill changes.
    const Vec2 pivot{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height};
    // An empty fill adds no shape, yet the caption below is still drawn.
    if (fill > 0.0f) {
        // A cropped shape keeps the full shape's edges: the uv range is cut, not the shape's size.
        const QuadCorners q{Turn({r.x, r.y}, pivot, cs, sn), Turn({r.x + w, r.y}, pivot, cs, sn),
                            Turn({r.x, r.y + r.height}, pivot, cs, sn), Turn({r.x + w, r.y + r.height}, pivot, cs, sn)};
        // A 200 px bar at fill 0.25 becomes a quad 50 px wide with u from 0 to 0.25, while the
        // size passed on stays 200.
        batch.Add(q, {0, 0}, {fill, 1}, c, shape, {r.width, r.height});
    }
    if (image.sprite && !image.sprite->caption.empty()) {
        const std::string& caption = image.sprite->caption;
        int px = static_cast<int>(std::round(r.height * 0.3f));
        const float width = text_->MeasureWidth(caption, px, true);
        // Width grows about in step with px, so one proportional step is enough: a 30 px caption
        // 240 wide in a 200 px box has 180 to fit, giving 22.5, cut to 22.
        if (width > r.width * 0.9f && width > 0.0f) px = static_cast<int>(px * r.width * 0.9f / width);
        const Color s = image.sprite->color;
        // The weights approximate perceived brightness: white scores 1 and gets dark ink. The
        // sprite's own colour is judged, without the image tint.
        const bool light = s.r * 0.3f + s.g * 0.59f + s.b * 0.11f > 0.72f;
        const Color ink = light ? Color{0.1f, 0.1f, 0.12f, c.a} : Color{1, 1, 1, c.a};
        text_->AddScreenText(batch, caption, r, std::max(px, 6), true, TextAlign::Center, ink);
    }
}

void UiPainter::PaintText(const Text& text, QuadBatch& batch) {
    const auto* rt = text.GetComponent<RectTransform>();
    if (!rt || text.text().empty()) return;
    const Rect r = rt->ScreenRect();
    Color c = text.color;
    c.a *= text.EffectiveAlpha();
    if (c.a <= 0.0f) return;
    int px = std::max(1, static_cast<int>(std::round(static_cast<float>(text.fontSize) * PixelScale(*rt, r))));
    if (text.shrinkToFit) {
        // The measured width is that of the unwrapped text, so shrinking aims to keep each line
        // whole instead of wrapping it.
        const float width = text_->MeasureWidth(text.text(), px, text.bold);
        if (width > r.width && width > 0.0f) px = std::max(1, static_cast<int>(px * r.width / width));
    }
    // A soft drop shadow keeps light text readable over the bright court.
    const float drop = std::max(1.0f, static_cast<float>(px) / 22.0f);
    if (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.5f) {
        // The shadow's alpha follows the text's, so both fade together.
        const Color shade{0, 0, 0, c.a * 0.4f};
        text_->AddScreenText(batch, text.text(), {r.x + drop, r.y - drop, r.width, r.height}, px, text.bold,
                             text.align, shade);
    }
    text_->AddScreenText(batch, text.text(), r, px, text.bold, text.align, c);
}

}  // namespace engine::gl
