#pragma once
// Deferred routines as C++20 coroutines.
//
//   engine::Routine EnableBall(float delay) {
//       co_await engine::WaitSeconds(delay);
//       ...
//   }
//   StartRoutine(EnableBall(1.0f));
//
// A routine is started on a component (Component::StartRoutine) and runs at
// once up to its first co_await. After that it is resumed in the routine phase
// of the frame (after the frame ticks) once its wait is over:
//   WaitSeconds(s)  — game time has advanced by s seconds since the wait began
//                     (s <= 0 waits one frame, like NextFrame);
//   NextFrame()     — the next frame;
//   WaitUntil(pred) — the first frame in which pred() is true (checked each frame).
// Game time is the clock as at the start of the frame. A finished or stopped
// routine frees its coroutine frame at once. Stopping a component's object,
// by deactivating or destroying it, ends its routines; disabling the
// component does not.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

struct RoutineWait {
    enum class Kind { None, Seconds, Frame, Until } kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { auto h = h_; h_ = {}; return h; }

private:
    Handle h_{};
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Frame, 0.0f, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0.0f, std::move(pred)}; }
    void await_resume() const noexcept {}
};

// Identifies a started routine for StopRoutine; 0 is never a valid id.
using RoutineId = std::uint64_t;

}  // namespace engine
