/*
 * Steps a text's font size toward the target on each tick, then one step back toward its starting
 * size on arrival.
 */
#include "host/PopupsHandler.h"

#include "engine/TextMesh.h"

#include <cmath>

namespace quillfern::core {

namespace {

constexpr float kStepPoints = 2.0f;

float MoveTowards(float current, float target, float maxDelta) {
    // A gap within one step lands exactly on the target: 39 toward 40 gives 40, not 41.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void PopupsHandler::Start() {
    if (_PopupText) mfDefaultFontSize = _PopupText->fontSize;
    mfTargetFontSize = 40;
}

void PopupsHandler::Update() {
    if (!_PopupText) return;
    int size = static_cast<int>(MoveTowards(static_cast<float>(_PopupText->fontSize),
                                            static_cast<float>(mfTargetFontSize), kStepPoints));
    if (size == mfTargetFontSize)
        size = static_cast<int>(MoveTowards(static_cast<float>(size), static_cast<float>(mfDefaultFontSize), kStepPoints));
    _PopupText->fontSize = size;
}

}  // namespace quillfern::core
