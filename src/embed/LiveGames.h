#pragma once
// The games a Java host holds handles to, so that a handle is checked before
// use: a call with a handle never created, or one already finished, is
// refused instead of reaching freed memory. Input calls come from any
// thread: WithGame runs its action under the registry's lock, so a game
// cannot be finished (Remove) while a touch is being posted to it.
#include <functional>
#include <mutex>
#include <unordered_set>

namespace embed {

class EmbeddedGame;

class LiveGames {
public:
    void Add(EmbeddedGame* game);
    // False when `game` is not live; afterwards no WithGame reaches it.
    bool Remove(EmbeddedGame* game);
    bool Contains(EmbeddedGame* game);
    // Runs `action` with the game under the lock; false when it is not live.
    bool WithGame(EmbeddedGame* game, const std::function<void(EmbeddedGame&)>& action);
    // The first live game for which `test` holds, or null.
    EmbeddedGame* Find(const std::function<bool(EmbeddedGame&)>& test);

private:
    std::mutex mutex_;
    std::unordered_set<EmbeddedGame*> games_;
};

}  // namespace embed
