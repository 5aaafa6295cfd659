#pragma once
// A class-level variable whose value belongs to a game: declared once
// (`static inline engine::GameLocal<bool> flag_{true};`), read and written
// as the variable it replaces, and resolved through the current engine (see
// CurrentEngine), so each game in the process has its own value, starting
// from the initial one. `In(locals)` names the game explicitly.
#include "engine/CurrentEngine.h"
#include "engine/GameLocals.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class GameLocal {
public:
    constexpr GameLocal() = default;
    constexpr explicit GameLocal(T initial) : initial_(std::move(initial)) {}
    GameLocal(const GameLocal&) = delete;
    GameLocal& operator=(const GameLocal&) = delete;

    T& get() const { return In(CurrentEngine::Locals()); }
    T& In(GameLocals& locals) const { return locals.Get(Index(), initial_); }

    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    GameLocal& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    std::size_t Index() const {
        std::size_t index = index_.load(std::memory_order_acquire);
        if (index != 0) return index - 1;
        std::size_t fresh = GameLocals::NewIndex() + 1;
        // Another thread may have got there first; its index wins.
        if (index_.compare_exchange_strong(index, fresh, std::memory_order_acq_rel)) return fresh - 1;
        return index - 1;
    }

    T initial_{};
    mutable std::atomic<std::size_t> index_{0};  // 0: none yet; otherwise the index + 1
};

}  // namespace engine
