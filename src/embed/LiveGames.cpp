/*
 * Hands out number handles for running games, under one mutex, and keeps the owner thread of each
 * removed one so that a late call can be told from a made-up handle.
 */
#include "embed/LiveGames.h"

#include "embed/EmbeddedGame.h"

namespace embed {

std::int64_t LiveGames::Add(EmbeddedGame* game) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbers are not reused, so a finished handle cannot name a later game.
    games_.emplace(++last_, game);
    return last_;
}

EmbeddedGame* LiveGames::Remove(std::int64_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = games_.find(handle);
    if (it == games_.end()) return nullptr;
    EmbeddedGame* game = it->second;
    games_.erase(it);
    finished_.emplace(handle, game->owner());
    return game;
}

// The lock ends on return: the pointer holds only until Remove's caller deletes the game.
EmbeddedGame* LiveGames::Find(std::int64_t handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = games_.find(handle);
    return it == games_.end() ? nullptr : it->second;
}

LiveGames::Status LiveGames::StatusOf(std::int64_t handle, std::thread::id* owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (games_.count(handle)) return Status::Live;
    const auto it = finished_.find(handle);
    if (it == finished_.end()) return Status::Unknown;
    if (owner) *owner = it->second;
    return Status::Finished;
}

// The action runs under the lock, so Remove waits for it; calling this registry from inside would
// deadlock.
bool LiveGames::WithGame(std::int64_t handle, const std::function<void(EmbeddedGame&)>& action) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = games_.find(handle);
    if (it == games_.end()) return false;
    action(*it->second);
    return true;
}

std::int64_t LiveGames::HandleOf(const std::function<bool(EmbeddedGame&)>& test) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [handle, game] : games_)
        if (test(*game)) return handle;
    return 0;
}

}  // namespace embed
