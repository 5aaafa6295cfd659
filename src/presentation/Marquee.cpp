/*
 * Shifts the text left by frame time and replaces its words on request.
 */
#include "presentation/Marquee.h"

#include "engine/Engine.h"
#include "engine/Text.h"

void Marquee::setText(const std::string& s) {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(s);
}

void Marquee::Update() {
    engine::Transform& t = transform();
    engine::Vec3 p = t.localPosition();
    p.x -= speed * ctx().time().deltaTime;
    // Drops the overshoot and zeroes y and z: from -1081 it restarts at exactly 1080.
    if (p.x < -canvasWidth) p = {canvasWidth, 0.0f, 0.0f};
    t.SetLocalPosition(p);
}
