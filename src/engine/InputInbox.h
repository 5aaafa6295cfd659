#pragma once
// Pointer and touch events from a source on another thread (a host app's UI
// thread), held until the game's main thread hands them to Input between
// frames. Positions arrive as the host's views report them, in pixels with
// the origin top-left, and are turned to the engine's bottom-left origin on
// delivery, against the screen height of that moment. Delivered in the order
// posted, so Input applies its usual per-frame rules (one press or release
// per frame, a touch's begin in a frame of its own) to them exactly as to
// the window's events.
//
// Post* may be called from any thread; Deliver from the main thread only.
// At most kCapacity events wait: further ones are dropped and counted, as are
// events with a position that is not a finite number; the next Deliver logs
// each count once as a warning.
#include "engine/Input.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class Log;

class InputInbox {
public:
    static constexpr std::size_t kCapacity = 4096;

    void PostTouch(int fingerId, TouchPhase phase, float x, float y);
    void PostMouseDown(float x, float y);
    void PostMouseMove(float x, float y);
    void PostMouseUp();
    // Counts an event the source could not turn into one of the above (an
    // unknown phase); logged with the others at the next Deliver.
    void Reject();

    // Drops everything posted so far, uncounted: the game has chosen not to
    // play it.
    void Discard();
    // Queues everything posted so far into `input`; `screenHeight` flips y.
    void Deliver(Input& input, int screenHeight, Log& log);

private:
    struct Event {
        enum class Kind { Touch, Down, Move, Up } kind;
        int fingerId;
        TouchPhase phase;
        float x, y;
    };
    void Post(const Event& e);

    std::mutex mutex_;
    std::vector<Event> pending_;
    std::vector<Event> delivering_;  // main thread only; swapped with pending_
    long dropped_ = 0;
    long malformed_ = 0;
};

}  // namespace engine
