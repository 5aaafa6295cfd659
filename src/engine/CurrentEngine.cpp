#include "engine/CurrentEngine.h"

#include "engine/Engine.h"
#include "engine/GameLocals.h"

namespace engine {

namespace {

thread_local Engine* t_scoped = nullptr;
// The default outlives nothing: an engine destroyed on another thread than
// the one it was made on cannot clear this, so its token is checked.
thread_local Engine* t_default = nullptr;
thread_local std::weak_ptr<void> t_defaultAlive;

}  // namespace

CurrentEngine::CurrentEngine(Engine& engine) : previous_(t_scoped) { t_scoped = &engine; }

CurrentEngine::~CurrentEngine() { t_scoped = previous_; }

Engine* CurrentEngine::Get() {
    if (t_scoped) return t_scoped;
    if (t_default && !t_defaultAlive.expired()) return t_default;
    return nullptr;
}

Engine* CurrentEngine::Scoped() { return t_scoped; }

GameLocals& CurrentEngine::Locals() {
    if (Engine* engine = Get()) return engine->locals();
    thread_local GameLocals none;
    return none;
}

void CurrentEngine::Created(Engine& engine, const std::weak_ptr<void>& alive) {
    if (t_default && !t_defaultAlive.expired()) return;
    t_default = &engine;
    t_defaultAlive = alive;
}

void CurrentEngine::Destroyed(Engine& engine) {
    if (t_default == &engine) {
        t_default = nullptr;
        t_defaultAlive.reset();
    }
}

}  // namespace engine
