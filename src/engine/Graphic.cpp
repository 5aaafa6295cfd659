/*
 * Scales the colour's alpha by its canvas groups: 0.5 under 0.5 gives 0.25.
 */
#include "engine/Graphic.h"

#include "engine/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

}  // namespace engine
