#pragma once
// Runs the deferred routines of one scene. Owned by the Scene; game code uses
// Component::StartRoutine / StopRoutine / StopAllRoutines. Main thread only.
//
// Entries live in one vector that is only compacted when no routine is
// running and no Tick is under way, so indices stay valid while a resumed
// routine starts or stops others. A routine stopped while it runs (it stopped
// itself, or deactivated its own object) finishes its current step and is
// freed at its next suspension. A steady Tick allocates nothing.
#include "engine/Routine.h"

#include <vector>

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first suspension; returns 0 if it finished there.
    // `now` is the game clock, `frame` the frame count (Time::frameCount).
    RoutineId Start(Component* owner, Routine routine, double now, long frame);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    // Resumes every routine whose wait is over; routines started during this
    // call wait for the next one. A NextFrame wait is over in the first Tick of
    // a later frame than the one it began in.
    void Tick(double now, long frame);
    // Routines still waiting (stopped ones no longer count).
    std::size_t Count() const;
    std::size_t CountFor(const Component* owner) const;

    // A Seconds wait is over once the clock is this close to its end, so
    // float rounding in the clock never costs a frame.
    static constexpr double kTimeTolerance = 1e-6;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;  // null once freed
        double resumeAt;         // for Seconds waits
        long frameStarted;       // frame in which the wait began
        bool stopRequested;
    };
    void Arm(Entry& e, double now, long frame);
    bool Ready(const Entry& e, double now, long frame) const;
    // Resumes entries_[index]; frees it if it finished or was stopped meanwhile.
    void Resume(std::size_t index, double now, long frame);
    void Free(Entry& e);
    void CompactIfIdle();

    std::vector<Entry> entries_;
    RoutineId next_ = 1;
    int running_ = 0;  // nesting of resumed routines and Ticks
};

}  // namespace engine
