/*
 * Counts a live power-up down against the game clock and removes it at game over. Update derives
 * the remaining time from the start mark _Timer, so a pause is made up for by moving that mark
 * forward. Both GameOver and OnDestroy drop the event handlers bound to this object.
 */
#include "arcade/PowerUpHandler.h"

#include "arcade/EventManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;

float PowerUpHandler::Now() const { return static_cast<float>(ctx().time().time); }

void PowerUpHandler::Awake() {
    slot_.KeepLast(this);
    EventManager::Subscribe(Ev::OnPause, GE::Of<&PowerUpHandler::GamePause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&PowerUpHandler::GameResume>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&PowerUpHandler::GameOver>(this));
}

void PowerUpHandler::Start() {
    _Timer = Now();
    _Countdown = _Count;
}

void PowerUpHandler::Update() {
    _Countdowntime = Now() - _Timer;
    _Countdown = _Count - _Countdowntime;
}

void PowerUpHandler::GamePause() {
    _Elaspsedtime = Now();
    SetEnabled(false);
}

void PowerUpHandler::GameResume() {
    // _Elaspsedtime holds the moment of the pause until here, where it becomes the pause's length.
    // Started at 10, paused at 14 and resumed at 20, it becomes 6 and _Timer moves to 16, so the
    // elapsed time is still 4.
    _Elaspsedtime = Now() - _Elaspsedtime;
    _Timer += _Elaspsedtime;
    SetEnabled(true);
}

void PowerUpHandler::GameOver() { DestroyObject(); }

void PowerUpHandler::DestroyObject() {
    if (_Powerups == gePowerUpType::Homeball || _Powerups == gePowerUpType::Fireball) _Powerupsover = _Powerups;
    // Done before Destroy, so no later pause or resume event reaches an object that is on its way
    // out.
    Unsubscribe();
    scene().Destroy(&gameObject());
}

void PowerUpHandler::Unsubscribe() {
    EventManager::Unsubscribe(Ev::OnPause, GE::Of<&PowerUpHandler::GamePause>(this));
    EventManager::Unsubscribe(Ev::OnResume, GE::Of<&PowerUpHandler::GameResume>(this));
    EventManager::Unsubscribe(Ev::OnGameOver, GE::Of<&PowerUpHandler::GameOver>(this));
}

void PowerUpHandler::OnDestroy() { Unsubscribe(); }
