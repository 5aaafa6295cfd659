/*
 * Measures the round against the game clock by subtraction instead of adding up frame times, so
 * the frame rate adds no drift. Update recomputes the remaining time from _Timer on each tick,
 * while OnPause and OnResume keep that mark honest by moving it forward by the length of the
 * pause.
 */
#include "arcade/TimeManaging.h"

#include "arcade/EventManager.h"
#include "arcade/FlickHandler.h"
#include "arcade/MainGameManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;

float TimeManaging::Now() const { return static_cast<float>(ctx().time().time); }

void TimeManaging::Awake() {
    slot_.KeepLast(this);
    EventManager::Subscribe(Ev::OnPause, GE::Of<&TimeManaging::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&TimeManaging::OnResume>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&TimeManaging::OnGameOver>(this));
    SetEnabled(true);
}

void TimeManaging::Start() {
    EventManager::ActiveObjectList().emplace_back(&gameObject());
    _Timer = Now();
    _Countdown = _Count;
}

void TimeManaging::Update() {
    _Countdowntime = Now() - _Timer;
    _Countdown = _Count - _Countdowntime;
    if (_Countdown > 0) return;
    ctx().log().Write("in _Countdown becomes 0");
    if (FlickHandler* flick = FlickHandler::instance()) flick->SetEnabled(false);
    ctx().log().Write("_Countdown");
    if (MainGameManager* manager = MainGameManager::instance()) manager->GenerateBasketBalls(false);
    SetEnabled(false);
}

void TimeManaging::OnPause() {
    if (paused_) return;
    paused_ = true;
    _Elaspsedtime = Now();
    SetEnabled(false);
}

void TimeManaging::OnResume() {
    if (!paused_) return;
    paused_ = false;
    // _Elaspsedtime held the moment of the pause and now becomes its length. With _Timer 0 and
    // _Count 60, a pause at 10 and a resume at 25 move _Timer to 15, so _Countdown reads 50 on
    // both sides.
    _Elaspsedtime = Now() - _Elaspsedtime;
    _Timer += _Elaspsedtime;
    SetEnabled(true);
}

void TimeManaging::OnGameOver() {
    scene().Destroy(&gameObject());
    EventManager::Unsubscribe(Ev::OnPause, GE::Of<&TimeManaging::OnPause>(this));
    EventManager::Unsubscribe(Ev::OnResume, GE::Of<&TimeManaging::OnResume>(this));
    EventManager::Unsubscribe(Ev::OnGameOver, GE::Of<&TimeManaging::OnGameOver>(this));
}
