/*
 * Keeps one list of handlers per game event and runs them when the event's trigger is called. A
 * list is copied on every change, so a run holds a shared snapshot that nothing alters. Each
 * trigger returns at once when its list has no handlers; otherwise it runs them and then reports
 * the count to the trace.
 */
#include "arcade/EventManager.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"

#include <nlohmann/json.hpp>

bool EventManager::GameEvent::Run() const {
    engine::Component* c = target_.get();
    if (!c || !call_) return false;
    call_(c);
    return true;
}

// The enum's value is the index, so a new Event needs State::lists enlarged as well as a case in
// Name.
EventManager::List& EventManager::ListOf(Event event) { return state_->lists[static_cast<int>(event)]; }

std::string_view EventManager::Name(Event event) {
    switch (event) {
        case Event::OnGameStart: return "OnGameStart";
        case Event::OnStartGamePlay: return "OnStartGamePlay";
        case Event::OnGameOver: return "OnGameOver";
        case Event::OnPause: return "OnPause";
        case Event::OnResume: return "OnResume";
    }
    return "";
}

// Equal handlers are not merged: one subscribed twice runs twice.
void EventManager::Subscribe(Event event, const GameEvent& handler) {
    List& list = ListOf(event);
    auto next = list ? std::make_shared<std::vector<GameEvent>>(*list) : std::make_shared<std::vector<GameEvent>>();
    next->push_back(handler);
    list = std::move(next);
}

void EventManager::Unsubscribe(Event event, const GameEvent& handler) {
    List& list = ListOf(event);
    if (!list) return;
    // Searches from the end, so A, B, A without A becomes A, B.
    for (std::size_t i = list->size(); i-- > 0;) {
        if (!((*list)[i] == handler)) continue;
        auto next = std::make_shared<std::vector<GameEvent>>(*list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list = std::move(next);
        return;
    }
}

std::size_t EventManager::Count(Event event) {
    const List& list = ListOf(event);
    return list ? list->size() : 0;
}

// Dereferences the list unchecked, so a caller must first see a Count above 0; a list never
// subscribed to is null.
int EventManager::Run(Event event) {
    const List snapshot = ListOf(event);  // later changes replace the list, never this one
    int ran = 0;
    for (const GameEvent& h : *snapshot) ran += h.Run() ? 1 : 0;
    return ran;
}

void EventManager::Emit(Event event, int handlersRun) {
    engine::Trace* trace = state_->trace;
    if (trace && trace->enabled())
        trace->Emit("game_event", {{"event", Name(event)}, {"handlers", handlersRun}});
}

void EventManager::OnGameStartTrigger() {
    if (Count(Event::OnGameStart) == 0) return;
    // Handlers subscribe to pause and resume anew while OnGameStart runs, as FlickHandler does.
    // Clearing after the run would lose those subscriptions, and not clearing would leave a second
    // copy from the last game.
    ListOf(Event::OnPause).reset();
    ListOf(Event::OnResume).reset();
    Emit(Event::OnGameStart, Run(Event::OnGameStart));
}

void EventManager::OnStartGamePlayTrigger() {
    if (Count(Event::OnStartGamePlay) == 0) return;
    Emit(Event::OnStartGamePlay, Run(Event::OnStartGamePlay));
}

void EventManager::OnPauseTrigger() {
    if (Count(Event::OnPause) == 0) return;
    Emit(Event::OnPause, Run(Event::OnPause));
}

void EventManager::OnResumeTrigger() {
    if (Count(Event::OnResume) == 0) return;
    Emit(Event::OnResume, Run(Event::OnResume));
}

void EventManager::OnGameOverTrigger() {
    if (Count(Event::OnGameOver) == 0) return;
    // Taken out first: a handler that adds an object for the next game keeps it.
    std::vector<engine::Handle<engine::GameObject>> doomed;
    doomed.swap(state_->activeObjects);
    // An object already waiting to be destroyed is skipped.
    for (auto& handle : doomed)
        if (engine::GameObject* o = handle.get(); o && !o->destroyPending()) o->scene().Destroy(o);
    Emit(Event::OnGameOver, Run(Event::OnGameOver));
}

void EventManager::Reset(engine::Trace* trace) {
    State& state = state_;
    for (auto& list : state.lists) list.reset();
    state.activeObjects.clear();
    state.trace = trace;
}
