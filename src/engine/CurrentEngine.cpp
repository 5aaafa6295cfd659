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
// An engine may outlive its thread's list: one held by a static, or by a
// thread_local made before the list, is destroyed after the list at exit.
// The flag is trivially destructible, so it still reads then.
thread_local bool t_madeGone = false;
struct MadeList {
    std::vector<Made> made;
    ~MadeList() { t_madeGone = true; }
};
thread_local MadeList t_made;

}  // namespace

CurrentEngine::CurrentEngine(Engine& engine) : previous_(t_scoped) { t_scoped = &engine; }

CurrentEngine::~CurrentEngine() { t_scoped = previous_; }

Engine* CurrentEngine::Get() {
    if (t_scoped) return t_scoped;
    if (t_madeGone) return nullptr;
    std::vector<Made>& made = t_made.made;
    while (!made.empty()) {
        if (!made.front().alive.expired()) return made.front().engine;
        made.erase(made.begin());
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
    if (!t_madeGone) t_made.made.push_back({&engine, alive});
}

void CurrentEngine::Destroyed(Engine& engine) {
    if (t_madeGone) return;
    std::erase_if(t_made.made, [&](const Made& m) { return m.engine == &engine || m.alive.expired(); });
}

}  // namespace engine
