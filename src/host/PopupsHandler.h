#pragma once
// Makes a 3D text grow (or shrink) to a fixed size, 2 points per frame tick.
// Because the step back runs in the same tick as the arrival, the drawn size
// settles 2 points short of 40 (38 from below, 42 from above).
#include "engine/Component.h"

namespace engine {
class TextMesh;
}

namespace quillfern::core {

class PopupsHandler : public engine::Behaviour<PopupsHandler> {
public:
    engine::TextMesh* _PopupText = nullptr;  // set in the scene

protected:
    void Start() override;
    void Update() override;

private:
    int mfDefaultFontSize = 0;
    int mfTargetFontSize = 40;
};

}  // namespace quillfern::core
