#pragma once
// Alpha and input switches for a user-interface subtree. Nested groups
// combine: alpha multiplies, interactable and blocksRaycasts must hold for all.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined values of this group and every group above it.
    static float EffectiveAlpha(const GameObject& o);
    static bool EffectiveInteractable(const GameObject& o);
    static bool EffectiveBlocksRaycasts(const GameObject& o);
};

}  // namespace engine
