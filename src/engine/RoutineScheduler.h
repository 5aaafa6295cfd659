#pragma once
// Runs the deferred routines of one scene. Owned by the Scene; game code uses
// Component::StartRoutine / StopRoutine / StopAllRoutines.
#include "engine/Routine.h"

#include <vector>

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine to its first suspension; returns 0 if it finished there.
    RoutineId Start(Component* owner, Routine routine, double now);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    // Resumes every routine whose wait is over; routines started during this
    // call wait for the next one.
    void Tick(double now);
    std::size_t Count() const;
    std::size_t CountFor(const Component* owner) const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        double resumeAt;   // for Seconds waits
        long frameStarted; // for Frame waits
    };
    void Arm(Entry& e, double now);
    std::vector<Entry> entries_;
    RoutineId next_ = 1;
    long tickCount_ = 0;
};

}  // namespace engine
