#include "embed/LiveGames.h"

namespace embed {

void LiveGames::Add(EmbeddedGame* game) {
    std::lock_guard<std::mutex> lock(mutex_);
    games_.insert(game);
}

bool LiveGames::Remove(EmbeddedGame* game) {
    std::lock_guard<std::mutex> lock(mutex_);
    return games_.erase(game) > 0;
}

bool LiveGames::Contains(EmbeddedGame* game) {
    std::lock_guard<std::mutex> lock(mutex_);
    return games_.count(game) > 0;
}

bool LiveGames::WithGame(EmbeddedGame* game, const std::function<void(EmbeddedGame&)>& action) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (games_.count(game) == 0) return false;
    action(*game);
    return true;
}

EmbeddedGame* LiveGames::Find(const std::function<bool(EmbeddedGame&)>& test) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (EmbeddedGame* game : games_)
        if (test(*game)) return game;
    return nullptr;
}

}  // namespace embed
