#pragma once
// Base of drawn user-interface elements (Text, Image): a colour, and whether
// the pointer can hit it (raycastTarget). Needs a RectTransform.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Alpha after every CanvasGroup above it.
    float EffectiveAlpha() const;

    Graphic* AsGraphic() override { return this; }
};

}  // namespace engine
