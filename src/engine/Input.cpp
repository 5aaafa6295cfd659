#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kAxisScale = 0.1f;
}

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
    static const Touch kNone{-1, {0, 0}, {0, 0}, TouchPhase::Canceled};
    if (i < 0 || i >= touchCount()) return kNone;
    return touches_[static_cast<std::size_t>(i)];
}

void Input::QueueMouseDown(Vec2 at) { queue_.push_back({Event::Kind::Down, at, 0, TouchPhase::Began}); }
void Input::QueueMouseMove(Vec2 to) { queue_.push_back({Event::Kind::Move, to, 0, TouchPhase::Moved}); }
void Input::QueueMouseUp() { queue_.push_back({Event::Kind::Up, mouse_, 0, TouchPhase::Ended}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 at) {
    queue_.push_back({Event::Kind::Touch, at, fingerId, phase});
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
    const Vec2 mouseBefore = mouse_;

    // Last frame's ended touches are gone; the rest stand still until an event says otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // One button edge and one begin or end per finger per frame: a later
    // conflicting event waits for the next frame, with everything after it.
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        if (e.kind == Event::Kind::Move) {
            mouse_ = e.at;
        } else if (e.kind == Event::Kind::Down || e.kind == Event::Kind::Up) {
            if (down_ || up_) break;
            if (e.kind == Event::Kind::Down) {
                if (held_) { queue_.pop_front(); continue; }  // already held: nothing new
                mouse_ = e.at;
                down_ = held_ = true;
            } else {
                if (!held_) { queue_.pop_front(); continue; }
                up_ = true;
                held_ = false;
            }
        } else if (!ApplyTouch(e)) {
            break;
        }
        queue_.pop_front();
    }
    mouseDelta_ = mouse_ - mouseBefore;
}

bool Input::ApplyTouch(const Event& e) {
    Touch* t = FindTouch(e.fingerId);
    if (e.phase == TouchPhase::Began) {
        if (t && t->phase != TouchPhase::Stationary) return false;
        if (t) {  // a begin on a finger still down restarts it
            *t = {e.fingerId, e.at, {0, 0}, TouchPhase::Began};
        } else {
            touches_.push_back({e.fingerId, e.at, {0, 0}, TouchPhase::Began});
        }
        return true;
    }
    if (!t) return true;  // a move or end of a finger never begun: ignored
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
    if (e.phase == TouchPhase::Stationary) return true;
    if ((e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) && t->phase == TouchPhase::Began)
        return false;  // the begin gets a frame of its own
    t->deltaPosition += e.at - t->position;
    t->position = e.at;
    if (e.phase == TouchPhase::Moved) {
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    } else {
        t->phase = e.phase;
    }
    return true;
}

}  // namespace engine
