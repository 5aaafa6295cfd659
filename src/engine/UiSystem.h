#pragma once
// Routes the pointer to user-interface elements at the start of each frame,
// after Input::BeginFrame: hit testing runs over active Graphics with
// raycastTarget under groups that block raycasts, topmost first (the reverse
// of drawing order), and the hit element's nearest Button gets the events.
// The pointer is the mouse, or the first touch when the mouse is idle.
#include "engine/Math.h"

#include <vector>

namespace engine {

class Button;
class Engine;
class GameObject;
class Graphic;

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(&engine) {}

    void ProcessPointer();
    // Topmost hit graphic at a screen pixel, or nullptr.
    Graphic* HitTest(Vec2 pixel) const;
    // Every drawable UI element in drawing order (the renderer's list).
    void CollectDrawOrder(std::vector<GameObject*>& out) const;
    // True while the pointer is over an element that blocks raycasts.
    bool PointerOverUi() const { return overUi_; }

private:
    Engine* engine_;
    Button* pressed_ = nullptr;
    bool overUi_ = false;
    bool wasDown_ = false;
};

}  // namespace engine
