/*
 * Click does nothing, silently, when any of the three conditions in IsInteractable fails.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
