/*
 * Folds the settings of the enabled groups from an object up to its root into one value, walking
 * the parents afresh on each query.
 */
#include "engine/CanvasGroup.h"

namespace engine {

namespace {

// Visits every enabled group on `o` and above it, nearest first.
template <class F>
void ForEachGroup(const GameObject& o, F&& f) {
    // Only the component's own switch is tested, not whether its object is active.
    for (const GameObject* at = &o; at; at = at->parent())
        for (const auto& c : at->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) f(*g);
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& o) {
    // Starting at 1 leaves an object without groups unchanged; nested alphas of 0.5 and 0.5 give
    // 0.25.
    float a = 1.0f;
    ForEachGroup(o, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& o) {
    bool on = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& o) {
    bool on = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
