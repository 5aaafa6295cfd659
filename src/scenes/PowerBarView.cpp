/*
 * Turns the material's cutoff into a bar height and colour on each update, and after an accepted
 * flick keeps showing the last fill, flashing, until the hold time runs out.
 */
#include "scenes/PowerBarView.h"

#include "arcade/FlickHandler.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"

#include <algorithm>

namespace scenes {

void PowerBarView::Update() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    // Cutoff runs opposite to fill: 0.25 gives 0.75, and 1 gives an empty bar.
    float fill = std::clamp(1.0f - renderer->material->GetFloat("_Cutoff", 1.0f), 0.0f, 1.0f);
    const FlickHandler* flick = FlickHandler::instance();
    engine::Color colour = flick ? flick->mswipecolor : engine::Color{1, 1, 1, 1};
    const double now = ctx().time().time;
    // Accepted and not yet thrown: the fill still shows the drag, the next tick empties it.
    if (fill > 0) {
        if (flick && flick->meinputstate == geInputState::throwball) {
            held_ = fill;
            heldColour_ = colour;
            holdUntil_ = now + kHoldSeconds;
        } else {
            holdUntil_ = -1;  // a new drag
        }
    } else if (now < holdUntil_) {
        fill = held_;
        // Half-periods left, truncated: 3.6 gives 3, odd, so white; 2.9 gives 2, so the held
        // colour.
        const bool bright = static_cast<long>((holdUntil_ - now) * kFlashHz * 2.0) % 2 == 1;
        colour = bright ? engine::Color{1, 1, 1, 1} : heldColour_;
    }
    if (fill != shown_) {
        shown_ = fill;
        // The minimum keeps an empty bar's scale off zero; raising the centre by half the height
        // keeps the lower end at bottom.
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
