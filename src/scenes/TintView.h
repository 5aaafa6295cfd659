#pragma once
// Paints its renderer's material with the material's "_TintColor", so a fade
// of the tint (PartcleObJectDestroy) shows as a fade of the drawn colour.
// Main thread only.
#include "engine/Component.h"

namespace scenes {

class TintView : public engine::Behaviour<TintView> {
protected:
    void Update() override;
};

}  // namespace scenes
