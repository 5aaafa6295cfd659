#include "engine/UiSystem.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace engine {

namespace {

bool UnderAnotherCanvas(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

Graphic* DrawnGraphic(const GameObject& o) {
    for (const auto& c : o.components())
        if (Graphic* g = c->AsGraphic(); g && g->enabled()) return g;
    return nullptr;
}

template <class F>
void VisitTree(GameObject& o, F& f) {
    if (!o.activeSelf() || o.destroyPending()) return;
    if (Graphic* g = DrawnGraphic(o)) f(o, *g);
    for (std::size_t i = 0; i < o.childCount(); ++i) VisitTree(*o.child(i), f);
}

}  // namespace

void UiSystem::SortCanvases() const {
    // The scene's few canvases, not its every object: an object counts with
    // its first canvas only, and nesting can change by reparenting alone.
    canvases_.clear();
    for (Canvas* c : engine_->scene().canvases()) {
        const GameObject& o = c->gameObject();
        if (!c->enabled() || o.destroyPending() || !o.activeInHierarchy()) continue;
        if (o.GetComponent<Canvas>() != c || UnderAnotherCanvas(o)) continue;
        canvases_.push_back(c);
    }
    // Insertion sort, free of allocation: by sorting order, then by the
    // objects' creation order.
    auto after = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return Scene::CreatedBefore(b->gameObject(), a->gameObject());
    };
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        std::size_t j = i;
        for (; j > 0 && after(canvases_[j - 1], c); --j) canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
}

template <class F>
void UiSystem::VisitDrawn(F&& f) const {
    SortCanvases();
    for (Canvas* c : canvases_) VisitTree(c->gameObject(), f);
}

void UiSystem::CollectDrawOrder(std::vector<GameObject*>& out) const {
    out.clear();
    VisitDrawn([&](GameObject& o, Graphic&) { out.push_back(&o); });
}

Graphic* UiSystem::HitTest(Vec2 pixel) const {
    // The last hit in drawing order is the one on top.
    Graphic* top = nullptr;
    VisitDrawn([&](GameObject& o, Graphic& g) {
        if (!g.raycastTarget) return;
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt || !rt->ScreenRect().Contains(pixel)) return;
        if (!CanvasGroup::EffectiveBlocksRaycasts(o)) return;
        top = &g;
    });
    return top;
}

void UiSystem::ProcessPointer() {
    const Input& in = engine_->input();
    // A finger reaches the UI as the pointer (Input's single-touch emulation).
    const bool down = in.GetMouseButtonDown(0), held = in.GetMouseButton(0), up = in.GetMouseButtonUp(0);
    // A press goes to the element under the press itself, even when the
    // pointer moved on within the same frame.
    const Vec2 at = down ? in.mouseDownPosition() : in.mousePosition();
    if (!down && !held && !up) {
        overUi_ = false;
        pressed_.reset();
        return;
    }

    Graphic* hit = HitTest(at);
    overUi_ = hit != nullptr;
    Button* over = hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;

    if (down) {
        pressed_.reset();
        exited_ = false;
        if (over && over->IsInteractable()) {
            pressed_ = Handle<Button>(over);
            over->onPointerDown.Invoke();
        }
        return;
    }
    Button* pressed = pressed_.get();
    if (pressed && pressed->gameObject().destroyPending()) {
        pressed_.reset();
        return;
    }
    if (!pressed) return;
    if (over != pressed && !exited_) {
        exited_ = true;
        pressed->onPointerExit.Invoke();
    }
    if (!up) return;
    pressed_.reset();
    // The callbacks may destroy or disable the button: re-check before the click.
    pressed->onPointerUp.Invoke();
    if (over == pressed && pressed->IsInteractable()) pressed->onClick.Invoke();
}

}  // namespace engine
