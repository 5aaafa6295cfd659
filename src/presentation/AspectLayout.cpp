/*
 * Keeps registered elements in the placement that suits the screen's shape, rewriting them only
 * when applied_ differs from it.
 */
#include "presentation/AspectLayout.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

void AspectLayout::Add(engine::RectTransform& element, Placement portrait, Placement landscape) {
    entries_.push_back({engine::Handle<engine::RectTransform>(&element), portrait, landscape});
    // Marks the layout as stale, so an element added later is placed on the next tick.
    applied_ = -1;
}

// A square screen counts as portrait.
bool AspectLayout::landscape() const { return ctx().screenWidth() > ctx().screenHeight(); }

void AspectLayout::Apply() {
    const bool wide = landscape();
    if (applied_ == static_cast<int>(wide)) return;
    applied_ = static_cast<int>(wide);
    for (const Entry& e : entries_) {
        engine::RectTransform* rt = e.element.get();
        if (!rt) continue;
        const Placement& p = wide ? e.landscape : e.portrait;
        rt->anchor = p.anchor;
        rt->SetAnchoredPosition(p.position);
        rt->transform().SetLocalScale({p.scale, p.scale, 1});
    }
}
