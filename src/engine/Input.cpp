#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kAxisScale = 0.1f;

bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * kAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kAxisScale;
    return 0.0f;
}

int Input::touchCount() const {
    const int n = static_cast<int>(touches_.size());
    return multiTouchEnabled ? n : std::min(n, 1);
}

const Touch& Input::GetTouch(int i) const {
    // Out of range reads an empty, ended touch rather than past the list.
    static const Touch kNone{-1, {0, 0}, {0, 0}, TouchPhase::Canceled, {0, 0}};
    if (i < 0 || i >= touchCount()) return kNone;
    return touches_[static_cast<std::size_t>(i)];
}

void Input::QueueMouseDown(Vec2 at) { queue_.push_back({Event::Kind::Down, at, 0, TouchPhase::Began}); }
void Input::QueueMouseMove(Vec2 to) { queue_.push_back({Event::Kind::Move, to, 0, TouchPhase::Moved}); }
void Input::QueueMouseUp() { queue_.push_back({Event::Kind::Up, mouse_, 0, TouchPhase::Ended}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 at) {
    queue_.push_back({Event::Kind::Touch, at, fingerId, phase});
}

void Input::CancelGestures() {
    queue_.clear();
    for (const Touch& t : touches_)
        if (!IsEnd(t.phase)) QueueTouch(t.fingerId, TouchPhase::Canceled, t.position);
    // A finger's cancel releases the pointer it drives; a real mouse's button is let go.
    if (held_ && !pointerFinger_) queue_.push_back({Event::Kind::Up, mouse_, 0, TouchPhase::Canceled});
}

Touch* Input::FindTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    down_ = up_ = false;
    back_ = backQueued_;
    backQueued_ = backUsed_ = false;
    mouseDelta_ = {0, 0};

    // Last frame's ended touches are gone; the rest stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) { return IsEnd(t.phase); });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // One button edge and one begin or end per finger per frame: a later
    // conflicting event waits for the next frame, with everything after it.
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        bool applied = true;
        switch (e.kind) {
            case Event::Kind::Move: MovePointer(e.at); break;
            case Event::Kind::Down: applied = ApplyPress(e.at); break;
            case Event::Kind::Up: applied = ApplyRelease(e.phase == TouchPhase::Canceled); break;
            case Event::Kind::Touch: applied = ApplyTouch(e); break;
        }
        if (!applied) break;
        queue_.pop_front();
    }
}

void Input::MovePointer(Vec2 to) {
    mouseDelta_ += to - mouse_;
    mouse_ = to;
}

bool Input::ApplyPress(Vec2 at) {
    if (down_ || up_) return false;
    if (held_) return true;  // already held: nothing new
    mouse_ = downAt_ = at;   // a jump to the press point, not a movement
    down_ = held_ = true;
    return true;
}

bool Input::ApplyRelease(bool canceled) {
    if (down_ || up_) return false;
    if (!held_) return true;
    up_ = true;
    upCanceled_ = canceled;
    held_ = false;
    return true;
}

bool Input::ApplyTouch(const Event& e) {
    Touch* t = FindTouch(e.fingerId);
    if (e.phase == TouchPhase::Began) {
        if (t && t->phase != TouchPhase::Stationary) return false;
        // Fingers lifted this frame no longer count: the next finger down is alone.
        const bool alone = std::none_of(touches_.begin(), touches_.end(), [&](const Touch& o) {
            return o.fingerId != e.fingerId && !IsEnd(o.phase);
        });
        const bool takesPointer = !pointerFinger_ && alone;
        if (takesPointer && (down_ || up_)) return false;  // the pointer's edge gets a frame of its own
        if (t) {  // a begin on a finger still down restarts it
            *t = {e.fingerId, e.at, {0, 0}, TouchPhase::Began, e.at};
        } else {
            touches_.push_back({e.fingerId, e.at, {0, 0}, TouchPhase::Began, e.at});
        }
        if (takesPointer) {
            pointerFinger_ = e.fingerId;
            ApplyPress(e.at);
        } else if (pointerFinger_ == e.fingerId) {
            mouse_ = e.at;
        }
        return true;
    }
    if (!t) return true;  // a move or end of a finger never begun: ignored
    if (IsEnd(t->phase)) return false;
    if (e.phase == TouchPhase::Stationary) return true;
    const bool ends = IsEnd(e.phase);
    if (ends && t->phase == TouchPhase::Began) return false;  // the begin gets a frame of its own
    const bool drivesPointer = pointerFinger_ == e.fingerId;
    if (ends && drivesPointer && (down_ || up_)) return false;
    t->deltaPosition += e.at - t->position;
    t->position = e.at;
    if (e.phase == TouchPhase::Moved) {
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    } else {
        t->phase = e.phase;
    }
    if (drivesPointer) {
        MovePointer(e.at);
        if (ends) {
            ApplyRelease(e.phase == TouchPhase::Canceled);
            pointerFinger_.reset();
        }
    }
    return true;
}

}  // namespace engine
