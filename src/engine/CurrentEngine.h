#pragma once
// The game that the code running on this thread belongs to. Class-level
// state (GameLocal, SingletonSlot, so every `X::Instance()`) resolves
// through it, so the game code reads as if it were alone in the process
// while each game keeps its own. Whoever drives a game makes it current for
// the time it does (an object of this class, on the stack): Engine does so
// itself in StartUp, Frame and its destructor; a runner around building the
// scene and a script's actions; a host around its calls into the game.
//
// Without one on the stack the thread's first engine still alive is current
// (the one a test or a single-game runner made), so a thread with one game
// needs nothing; with none, GameLocal values are this thread's own,
// belonging to no game. Scopes nest; each restores the one before.
#include <memory>

namespace engine {

class Engine;
class GameLocals;

class CurrentEngine {
public:
    explicit CurrentEngine(Engine& engine);
    ~CurrentEngine();
    CurrentEngine(const CurrentEngine&) = delete;
    CurrentEngine& operator=(const CurrentEngine&) = delete;

    // Null when no engine is current on this thread.
    static Engine* Get();
    // Only the engine a scope made current (one running a frame on this
    // thread, or being driven): null outside every scope.
    static Engine* Scoped();
    // The current engine's values, or this thread's values of no game.
    static GameLocals& Locals();

    // Engine's own bookkeeping: the engines made on each thread, the oldest
    // still alive being that thread's default; `alive` expires when the engine goes.
    static void Created(Engine& engine, const std::weak_ptr<void>& alive);
    static void Destroyed(Engine& engine);

private:
    Engine* previous_;
};

}  // namespace engine
