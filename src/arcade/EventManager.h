#pragma once
// The arcade mode's five game events and the per-game objects destroyed at
// game over. The state is class-level, one per game (engine::GameLocal), so
// the events work whether or not an EventManager sits in the scene; Reset()
// empties the current game's and binds the trace it emits to (the arcade
// scene builder calls it once per session, tests in their fixture).
//
// A handler is an operation of a component, held with a Handle: a handler
// whose component is gone is skipped, so a list never calls into a freed
// object (the components of the mode subscribe on creation and never
// unsubscribe). Running a list runs the list as it stood when the run began;
// subscribing or unsubscribing during a run replaces the list for later runs
// only. Unsubscribing removes the last equal handler. Every trigger that
// finds subscribers emits "game_event" with the number of handlers run.
// Main thread only.
#include "engine/GameLocal.h"
#include "engine/Handle.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Trace;
}  // namespace engine

class EventManager {
public:
    // One operation of one component; equal when both name the same operation
    // of the same component.
    class GameEvent {
    public:
        template <auto Method, class T>
        static GameEvent Of(T* target) {
            GameEvent e;
            e.target_ = engine::Handle<engine::Component>(target);
            e.raw_ = target;
            e.call_ = [](engine::Component* c) { (static_cast<T*>(c)->*Method)(); };
            return e;
        }
        bool operator==(const GameEvent& o) const { return raw_ == o.raw_ && call_ == o.call_; }
        // False (and nothing runs) when the component is gone.
        bool Run() const;

    private:
        engine::Handle<engine::Component> target_;
        const engine::Component* raw_ = nullptr;
        void (*call_)(engine::Component*) = nullptr;
    };

    enum class Event { OnGameStart, OnStartGamePlay, OnGameOver, OnPause, OnResume };

    static void Subscribe(Event event, const GameEvent& handler);
    static void Unsubscribe(Event event, const GameEvent& handler);
    // The handlers subscribed now (the list a run starting now would use).
    static std::size_t Count(Event event);

    static std::vector<engine::Handle<engine::GameObject>>& ActiveObjectList() { return state_->activeObjects; }

    static void OnGameStartTrigger();
    static void OnStartGamePlayTrigger();
    static void OnPauseTrigger();
    static void OnResumeTrigger();
    static void OnGameOverTrigger();

    static void Reset(engine::Trace* trace);
    static std::string_view Name(Event event);

private:
    using List = std::shared_ptr<const std::vector<GameEvent>>;
    static List& ListOf(Event event);
    // Runs the snapshot; returns how many handlers ran.
    static int Run(Event event);
    static void Emit(Event event, int handlersRun);

    struct State {
        List lists[5];
        std::vector<engine::Handle<engine::GameObject>> activeObjects;
        engine::Trace* trace = nullptr;
    };
    static engine::GameLocal<State> state_;
};

// Out of the class: its State is complete only here.
inline engine::GameLocal<EventManager::State> EventManager::state_;
