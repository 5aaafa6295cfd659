#include "engine/CurrentEngine.h"

#include "engine/Engine.h"
#include "engine/GameLocals.h"

#include <vector>

namespace engine {

namespace {

thread_local Engine* t_scoped = nullptr;
// The engines made on this thread, oldest first, each with a token that
// expires when it goes: one destroyed on another thread cannot take itself
// off this list, so a dead one is skipped (and dropped) by its token.
struct Made {
    Engine* engine;
    std::weak_ptr<void> alive;
};
thread_local std::vector<Made> t_made;

}  // namespace

CurrentEngine::CurrentEngine(Engine& engine) : previous_(t_scoped) { t_scoped = &engine; }

CurrentEngine::~CurrentEngine() { t_scoped = previous_; }

Engine* CurrentEngine::Get() {
    if (t_scoped) return t_scoped;
    while (!t_made.empty()) {
        if (!t_made.front().alive.expired()) return t_made.front().engine;
        t_made.erase(t_made.begin());
    }
    return nullptr;
}

Engine* CurrentEngine::Scoped() { return t_scoped; }

GameLocals& CurrentEngine::Locals() {
    if (Engine* engine = Get()) return engine->locals();
    thread_local GameLocals none;
    return none;
}

void CurrentEngine::Created(Engine& engine, const std::weak_ptr<void>& alive) {
    t_made.push_back({&engine, alive});
}

void CurrentEngine::Destroyed(Engine& engine) {
    std::erase_if(t_made, [&](const Made& m) { return m.engine == &engine || m.alive.expired(); });
}

}  // namespace engine
