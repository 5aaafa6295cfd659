#include "engine/RectTransform.h"

#include "engine/Canvas.h"

namespace engine {

namespace {

struct Layout {
    Rect rect;          // canvas units
    Vec2 childScale;    // scale applied to children's offsets and sizes
    const Canvas* canvas;
};

// Walks up to the canvas: the canvas's own rectangle is the whole screen in
// canvas units; without a canvas above, the 1080x1920 reference stands in.
Layout Compute(const GameObject& o) {
    if (const Canvas* c = o.GetComponent<Canvas>()) {
        const Vec2 size = c->canvasSize();
        return {{0, 0, size.x, size.y}, {1, 1}, c};
    }
    const RectTransform* rt = o.GetComponent<RectTransform>();
    Layout parent = o.parent() ? Compute(*o.parent())
                               : Layout{{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight}, {1, 1}, nullptr};
    if (!rt) return parent;  // a plain object passes its parent's rectangle through
    const Vec3 local = o.transform().localPosition();
    const Vec3 ownScale = o.transform().localScale();
    const Vec2 scale = parent.childScale * Vec2(ownScale.x, ownScale.y);
    const Vec2 point = Vec2(parent.rect.x, parent.rect.y) +
                       rt->anchor * Vec2(parent.rect.width, parent.rect.height) +
                       Vec2(local.x, local.y) * parent.childScale;
    const Vec2 size = rt->size * scale;
    return {{point.x - rt->pivot.x * size.x, point.y - rt->pivot.y * size.y, size.x, size.y}, scale, parent.canvas};
}

}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

Rect RectTransform::CanvasRect() const { return Compute(gameObject()).rect; }

Rect RectTransform::ScreenRect() const {
    const Layout l = Compute(gameObject());
    const float s = l.canvas ? l.canvas->scaleFactor() : 1.0f;
    return {l.rect.x * s, l.rect.y * s, l.rect.width * s, l.rect.height * s};
}

}  // namespace engine
