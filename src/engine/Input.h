#pragma once
// Per-frame pointer and touch state, in screen pixels (origin bottom-left).
//
// A source (the scenario script, or the window's event pump) queues events
// from any point between frames; BeginFrame() applies them at the start of the
// next frame, in order. At most one press or one release of the mouse button
// takes effect per frame, so a press and a release queued together give a down
// frame and then an up frame; moves queued with a press all apply in the
// press frame. A press while held and a release while up are ignored.
//
// The pointer. mousePosition() is where the pointer is after this frame's
// events; mouseDownPosition() is where this frame's press happened, which a
// move queued after it in the same frame does not change (a quick flick
// presses and moves within one frame). The movement axes add up this
// frame's moves only: a press somewhere else (a finger landing, a scripted
// press) is a jump, not a movement.
//
// Touches: a touch that gets no event in a frame reads Stationary; Ended and
// Canceled touches are listed for one frame and then dropped. A touch keeps
// its began position in pressPosition; `position` follows its moves, also
// those of its Began frame. With multiTouchEnabled false only the first touch
// is listed.
//
// Single-touch emulation, as a phone's platform does: a touch that begins
// while no other touch is listed drives the pointer as mouse button 0 (press
// at its began position, moves, release at its end or cancellation), so every
// reader of the pointer works from a finger. Other fingers never move the
// pointer. Sources deliver real mouse events only (the SDL pump drops the
// mouse events SDL synthesises from touches). Main thread only.
#include "engine/Math.h"

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    Vec2 pressPosition{0, 0};  // where the touch began
};

class Input {
public:
    // --- read by game code during a frame ---
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    // This frame's release is a cancellation (the finger driving the pointer
    // ended Canceled, or CancelGestures let the button go), not a lift: a
    // gesture ended this way must not act as completed.
    bool mouseReleaseCanceled() const { return up_ && upCanceled_; }
    Vec2 mousePosition() const { return mouse_; }
    // The position of this frame's button-down event, valid when
    // GetMouseButtonDown(0) is true (afterwards it keeps the last press).
    Vec2 mouseDownPosition() const { return downAt_; }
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
    // The source lost its input (the app went to the background): events
    // still queued are dropped, and every touch in progress ends Canceled
    // where it is, and a held button is released, at the next frame.
    void CancelGestures();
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
    bool ApplyPress(Vec2 at);
    bool ApplyRelease(bool canceled);
    void MovePointer(Vec2 to);
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    std::optional<int> pointerFinger_;  // the touch that drives the pointer
    Vec2 mouse_{0, 0};
    Vec2 downAt_{0, 0};
    Vec2 mouseDelta_{0, 0};
    bool down_ = false, held_ = false, up_ = false, upCanceled_ = false;
    bool backQueued_ = false, back_ = false, backUsed_ = false;
};

}  // namespace engine
