/*
 * Hangs a randomly turned copy of the ball template under the camera mark when GenerateBall is
 * called. The game-start event has to come first, because its handler is what looks the mark up.
 * GenerateBall then sets the position, GenerateItem draws the rotation and makes the copy, and the
 * component stays switched off until the next game start.
 */
#include "arcade/FlickItemProvider.h"

#include "arcade/EventManager.h"
#include "arcade/MainGameManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;

void FlickItemProvider::Awake() {
    slot_.KeepLast(this);
    SetEnabled(true);
    EventManager::Subscribe(Ev::OnGameStart, GE::Of<&FlickItemProvider::OnGameStart>(this));
}

void FlickItemProvider::Start() {
    if (MainGameManager* manager = MainGameManager::instance()) manager->_ClassicFlickProvider = &gameObject();
}

void FlickItemProvider::FindObject() { _gmaincamerapos = scene().Find("Main Camera2"); }

void FlickItemProvider::GenerateBall() {
    if (!_gmaincamerapos || !_FlickItem) {
        ctx().log().Write("no camera mark");
        return;
    }
    // Only the height changes: with the mark at (1, 3, 2) the ball hangs at (1, 2.25, 2).
    mvFlickItemPosition = _gmaincamerapos->transform().position() - engine::Vec3{0, 0.75f, 0};
    GenerateItem();
    SetEnabled(false);
}

void FlickItemProvider::GenerateItem() {
    auto& random = ctx().random();
    const int a = random.Range(0, 360);
    const int b = random.Range(0, 360);
    const int c = random.Range(0, 360);
    mqFlickItemRotation =
        engine::QuatFromEuler({static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
    mgGeneratedFlickItem = &scene().Instantiate(*_FlickItem, mvFlickItemPosition, mqFlickItemRotation);
    // The press test in FlickHandler accepts a collider by this name, so the copy can be picked up
    // whatever the template is called.
    mgGeneratedFlickItem->SetName("BasketBall");
}

void FlickItemProvider::OnGameStart() {
    SetEnabled(true);
    EventManager::Subscribe(Ev::OnPause, GE::Of<&FlickItemProvider::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&FlickItemProvider::OnResume>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&FlickItemProvider::OnGameOver>(this));
    FindObject();
}

void FlickItemProvider::OnPause() {}
void FlickItemProvider::OnResume() {}
void FlickItemProvider::OnGameOver() { SetEnabled(false); }
