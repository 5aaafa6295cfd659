#pragma once
// Places user-interface elements for the screen's shape: each element has a
// portrait placement and a landscape one (anchor, position from it, scale),
// and the one for the current screen is applied on every frame tick, so a
// window turned or resized between frames is laid out again before it is
// drawn (and only then: a steady screen costs a comparison a frame).
// Elements that are gone are skipped. Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

#include <vector>

class AspectLayout : public engine::Behaviour<AspectLayout> {
public:
    struct Placement {
        engine::Vec2 anchor{0.5f, 0.5f};
        engine::Vec2 position{0, 0};
        float scale = 1.0f;
    };

    void Add(engine::RectTransform& element, Placement portrait, Placement landscape);
    // Whether the screen is laid out as landscape (wider than tall).
    bool landscape() const;

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    struct Entry {
        engine::Handle<engine::RectTransform> element;
        Placement portrait, landscape;
    };
    void Apply();

    std::vector<Entry> entries_;
    int applied_ = -1;  // 0 portrait, 1 landscape, -1 not yet
};
