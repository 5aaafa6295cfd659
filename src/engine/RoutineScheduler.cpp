/*
 * Steps coroutines by polling: each entry keeps a coroutine handle, and Tick asks Ready whether
 * the wait it suspended on is over. Start and Tick both step through Resume, which then frees the
 * entry or has Arm note when its new wait began. While running_ is non-zero a stop only sets a
 * flag, so no coroutine is destroyed from inside its own step; Resume or Tick frees it later.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

namespace engine {

RoutineScheduler::RoutineScheduler() { entries_.reserve(32); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) Free(e);
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine, double now, long frame) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = next_++;
    entries_.push_back({id, owner, h, 0.0, frame, false});
    const std::size_t index = entries_.size() - 1;
    // Keep the index, not a reference: the routine may start others and make entries_ reallocate.
    Resume(index, now, frame);
    return entries_[index].handle ? id : 0;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id == 0) return;
    for (auto& e : entries_) {
        if (e.id != id || !e.handle) continue;
        e.stopRequested = true;
        break;
    }
    // With nothing running, no Resume or Tick would soon see the flag, so free at once.
    if (running_ == 0) {
        for (auto& e : entries_)
            if (e.stopRequested) Free(e);
        CompactIfIdle();
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    bool any = false;
    for (auto& e : entries_) {
        if (e.owner != owner || !e.handle) continue;
        e.stopRequested = true;
        any = true;
    }
    if (any && running_ == 0) {
        for (auto& e : entries_)
            if (e.stopRequested) Free(e);
        CompactIfIdle();
    }
}

void RoutineScheduler::Tick(double now, long frame) {
    ++running_;
    // Fixed before the loop, so entries appended by resumed routines are left for the next Tick.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        if (e.stopRequested) { Free(e); continue; }
        if (Ready(e, now, frame)) Resume(i, now, frame);
    }
    --running_;
    // Catches routines stopped by one that came after them in the loop above.
    if (running_ == 0)
        for (auto& e : entries_)
            if (e.stopRequested) Free(e);
    CompactIfIdle();
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.handle && !e.stopRequested;
    }));
}

std::size_t RoutineScheduler::CountFor(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) {
        return e.owner == owner && e.handle && !e.stopRequested;
    }));
}

void RoutineScheduler::Arm(Entry& e, double now, long frame) {
    const RoutineWait& w = e.handle.promise().wait;
    e.frameStarted = frame;
    e.resumeAt = w.kind == RoutineWait::Kind::Seconds ? now + static_cast<double>(w.seconds) : now;
}

bool RoutineScheduler::Ready(const Entry& e, double now, long frame) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::Seconds:
        // A 0.5 s wait begun at 10.0 has resumeAt 10.5 and is over at 10.4999995. Zero or negative
        // seconds wait for a later frame instead.
        if (w.seconds > 0.0f) return now + kTimeTolerance >= e.resumeAt;
        return frame > e.frameStarted;
    case RoutineWait::Kind::Until:
        return !w.until || w.until();
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::None:
        break;
    }
    return frame > e.frameStarted;
}

void RoutineScheduler::Resume(std::size_t index, double now, long frame) {
    Routine::Handle h = entries_[index].handle;
    // Cleared first, so the wait just finished cannot be taken for the next one.
    h.promise().wait = {};
    ++running_;
    h.resume();
    --running_;
    // The vector may have grown meanwhile, but it is never compacted while running.
    Entry& e = entries_[index];
    if (h.done() || e.stopRequested) Free(e);
    else Arm(e, now, frame);
}

void RoutineScheduler::Free(Entry& e) {
    // The entry stays in place with a null handle, keeping other indices valid until CompactIfIdle
    // erases it.
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopRequested = false;
}

void RoutineScheduler::CompactIfIdle() {
    if (running_ != 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
