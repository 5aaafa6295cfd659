#pragma once
// Routes the pointer to user-interface elements at the start of each frame,
// after Input::BeginFrame: hit testing runs over active Graphics with
// raycastTarget under groups that block raycasts, topmost first (the reverse
// of drawing order), and the hit element's nearest Button gets the events.
// The pointer is Input's mouse, which a first touch drives too; a press is
// hit-tested where it happened (Input::mouseDownPosition).
// A pressed button destroyed before the release simply gets no more events.
// Main thread only; a frame with nothing pressed allocates nothing.
#include "engine/Handle.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Engine;
class GameObject;
class Graphic;

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(&engine) {}

    void ProcessPointer();
    // Topmost hit graphic at a screen pixel, or nullptr.
    Graphic* HitTest(Vec2 pixel) const;
    // Every drawable UI element (an active object with an enabled Graphic) in
    // drawing order: canvases by sortingOrder, then creation order; each
    // depth-first, later siblings on top. `out` is cleared first.
    void CollectDrawOrder(std::vector<GameObject*>& out) const;
    // True while the pointer is over an element that blocks raycasts.
    bool PointerOverUi() const { return overUi_; }

private:
    // Root canvases in drawing order, into canvases_.
    void SortCanvases() const;
    template <class F> void VisitDrawn(F&& f) const;

    Engine* engine_;
    Handle<Button> pressed_;
    bool exited_ = false;  // the pressed button got its exit event
    bool overUi_ = false;
    mutable std::vector<Canvas*> canvases_;  // scratch, reused every frame
};

}  // namespace engine
