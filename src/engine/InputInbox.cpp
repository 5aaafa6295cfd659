/*
 * Posting threads append to one buffer under a mutex; the main thread swaps that buffer for an
 * empty one and replays it into Input with y flipped. The posting calls all go through Post, which
 * holds the checks. Events and counters change hands under the same lock, so a later delivery
 * starts from zero.
 */
#include "engine/InputInbox.h"

#include "engine/Log.h"

#include <cmath>
#include <string>

namespace engine {

void InputInbox::Post(const Event& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested before capacity, so a NaN position counts as malformed even when the queue is full.
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) {
        ++malformed_;
        return;
    }
    if (pending_.size() >= kCapacity) {
        ++dropped_;
        return;
    }
    pending_.push_back(e);
}

void InputInbox::PostTouch(int fingerId, TouchPhase phase, float x, float y) {
    Post({Event::Kind::Touch, fingerId, phase, x, y});
}
void InputInbox::PostMouseDown(float x, float y) { Post({Event::Kind::Down, 0, TouchPhase::Began, x, y}); }
void InputInbox::PostMouseMove(float x, float y) { Post({Event::Kind::Move, 0, TouchPhase::Moved, x, y}); }
// The zero position only fills the struct: Deliver queues a release without it.
void InputInbox::PostMouseUp() { Post({Event::Kind::Up, 0, TouchPhase::Ended, 0, 0}); }

void InputInbox::Reject() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++malformed_;
}

void InputInbox::Discard() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

void InputInbox::Deliver(Input& input, int screenHeight, Log& log) {
    long dropped = 0, malformed = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Posters wait only for these swaps, not for the replay or the logging.
        delivering_.swap(pending_);
        std::swap(dropped, dropped_);
        std::swap(malformed, malformed_);
    }
    const float h = static_cast<float>(screenHeight);
    for (const Event& e : delivering_) {
        // At height 1080, a y of 100 becomes 980.
        const Vec2 at{e.x, h - e.y};
        switch (e.kind) {
            case Event::Kind::Touch: input.QueueTouch(e.fingerId, e.phase, at); break;
            case Event::Kind::Down: input.QueueMouseDown(at); break;
            case Event::Kind::Move: input.QueueMouseMove(at); break;
            case Event::Kind::Up: input.QueueMouseUp(); break;
        }
    }
    // Without this, the next swap would put these events back in pending_ and replay them.
    delivering_.clear();
    if (dropped > 0)
        log.Warning("input: " + std::to_string(dropped) + " pointer events dropped, more than " +
                    std::to_string(kCapacity) + " waited for a frame");
    if (malformed > 0)
        log.Warning("input: " + std::to_string(malformed) + " pointer events ignored, their phase or position was not one the game knows");
}

}  // namespace engine
