/*
 * Draws the flick's power bar by scaling and moving its object each tick, touching transform and
 * material only on a change.
 */
#include "scenes/PowerBarView.h"

#include "arcade/FlickHandler.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"

#include <algorithm>

namespace scenes {

void PowerBarView::Update() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    const float fill = std::clamp(1.0f - renderer->material->GetFloat("_Cutoff", 1.0f), 0.0f, 1.0f);
    const FlickHandler* flick = FlickHandler::instance();
    const engine::Color colour = flick ? flick->mswipecolor : engine::Color{1, 1, 1, 1};
    if (fill != shown_) {
        shown_ = fill;
        // The floor of 0.001 keeps the scale above zero. Raising the centre by h / 2 holds the
        // bottom still: fill 0.5 of length 0.3 gives h 0.15 and a centre 0.075 up.
        const float h = std::max(fill, 0.001f) * length;
        transform().SetLocalScale({1, h, 1});
        transform().SetLocalPosition(bottom + engine::Vec3{0, h * 0.5f, 0});
    }
    if (!(colour == colour_)) {
        colour_ = colour;
        renderer->material->SetColor("_Color", colour);
    }
}

}  // namespace scenes
