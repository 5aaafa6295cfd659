#pragma once
// The games a Java host holds handles to, so that a handle is checked before
// use: a call with a handle never created, or one already finished, is
// refused instead of reaching freed memory. A handle is a number given out
// once (never 0, never given again), not the game's address: the memory of
// a finished game may hold the next one, and a late touch for the old
// handle must not reach the new game.
//
// Input calls come from any thread: WithGame runs its action under the
// registry's lock, so a game cannot be finished (Remove) while a touch is
// being posted to it. A finished handle is remembered with the thread that
// drove its game, so a late call can be told from a made-up handle and a
// host's UI thread from the game's own.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace embed {

class EmbeddedGame;

class LiveGames {
public:
    enum class Status { Live, Finished, Unknown };

    // The game's handle.
    std::int64_t Add(EmbeddedGame* game);
    // The live game of `handle`, now finished: no later Find or WithGame
    // reaches it. Null when `handle` is not live.
    EmbeddedGame* Remove(std::int64_t handle);
    // Null when `handle` is not live.
    EmbeddedGame* Find(std::int64_t handle);
    // What `handle` is; for a finished one also the thread that drove it.
    Status StatusOf(std::int64_t handle, std::thread::id* owner = nullptr);
    // Runs `action` with the game under the lock; false when it is not live.
    bool WithGame(std::int64_t handle, const std::function<void(EmbeddedGame&)>& action);
    // The handle of the first live game for which `test` holds, or 0.
    std::int64_t HandleOf(const std::function<bool(EmbeddedGame&)>& test);

private:
    std::mutex mutex_;
    std::int64_t last_ = 0;
    std::unordered_map<std::int64_t, EmbeddedGame*> games_;
    std::unordered_map<std::int64_t, std::thread::id> finished_;
};

}  // namespace embed
