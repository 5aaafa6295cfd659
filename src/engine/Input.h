#pragma once
// Per-frame pointer and touch state, in screen pixels (origin bottom-left).
//
// A source (the scenario script, or the window's event pump) queues events
// from any point between frames; BeginFrame() applies them at the start of the
// next frame. At most one press or one release of the mouse button takes
// effect per frame, so a press and a release queued together give a down
// frame and then an up frame. Touches: a touch that gets no event in a frame
// reads Stationary; Ended and Canceled touches are listed for one frame and
// then dropped. With multiTouchEnabled false only the first touch is listed.
// A press while held and a release while up are ignored. Main thread only.
#include "engine/Math.h"

#include <deque>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- read by game code during a frame ---
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    Vec2 mousePosition() const { return mouse_; }
    // "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels × 0.1.
    float GetAxis(std::string_view name) const;
    int touchCount() const;
    // An index outside [0, touchCount()) reads a Canceled touch with fingerId -1.
    const Touch& GetTouch(int i) const;
    bool multiTouchEnabled = true;
    // The back key (Escape in a window) went down this frame. A game that
    // acts on it calls UseBack(); the window quits on an unused one.
    bool GetBackDown() const { return back_; }
    void UseBack() { backUsed_ = true; }
    bool backUsed() const { return backUsed_; }

    // --- fed by an input source ---
    void QueueMouseDown(Vec2 at);
    void QueueMouseMove(Vec2 to);
    void QueueMouseUp();
    void QueueBack() { backQueued_ = true; }
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 at);
    void BeginFrame();

private:
    struct Event {
        enum class Kind { Down, Move, Up, Touch } kind;
        Vec2 at;
        int fingerId;
        TouchPhase phase;
    };
    Touch* FindTouch(int fingerId);
    // False when the event must wait for the next frame.
    bool ApplyTouch(const Event& e);
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    Vec2 mouse_{0, 0};
    Vec2 mouseDelta_{0, 0};
    bool down_ = false, held_ = false, up_ = false;
    bool backQueued_ = false, back_ = false, backUsed_ = false;
};

}  // namespace engine
