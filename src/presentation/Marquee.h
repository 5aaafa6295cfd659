#pragma once
// A text that scrolls right to left across the 1080-unit-wide canvas at 200
// units per second of frame time, wrapping to the right edge once it has
// left on the left. Its object carries the Text that setText fills.
#include "engine/Component.h"

#include <string>

class Marquee : public engine::Behaviour<Marquee> {
public:
    static constexpr float canvasWidth = 1080.0f;
    static constexpr float speed = 200.0f;

    void setText(const std::string& s);

protected:
    void Update() override;
};
