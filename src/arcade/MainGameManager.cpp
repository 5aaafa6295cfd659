/*
 * Holds the arcade mode's shared settings and counters and turns game events into actions. Start
 * loads the saved values and listens for game start and game over; game start attaches the play,
 * pause and resume handlers and game over detaches them. Ball creation passes through the object
 * in _ClassicFlickProvider, which FlickItemProvider fills in, while the countdown is copied from
 * _TimeManager when play begins.
 */
#include "arcade/MainGameManager.h"

#include "arcade/EventManager.h"
#include "arcade/FlickItemProvider.h"
#include "arcade/UIManager.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "presentation/GameSaveManager.h"
#include "presentation/PlanarReflection.h"

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;

void MainGameManager::Awake() {
    slot_.KeepLast(this);
    SetEnabled(true);
    ctx().time().targetFrameRate = 60;
}

void MainGameManager::Start() {
    EventManager::Subscribe(Ev::OnGameStart, GE::Of<&MainGameManager::OnGameStart>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&MainGameManager::OnGameOver>(this));
    if (UIManager* ui = UIManager::instance()) ui->SetUIState(UIManager::UIState::MainMenuScreen);
    RetrieveValueAfterSaving();
}

void MainGameManager::RetrieveValueAfterSaving() {
    // With reflections off, the effects are disabled and the first two listed objects take the
    // plain materials, index 0 the court and index 1 its outside. Null entries and a shorter list
    // are passed over, and objects from index 2 on keep their material.
    if (!_CheckReflection) {
        for (PlanarReflection* effect : _ReflectionObjects)
            if (effect) effect->SetEnabled(false);
        if (GameSaveManager* saves = GameSaveManager::Instance()) {
            const std::shared_ptr<engine::Material> looks[2] = {saves->_NormalCourtMaterial,
                                                                saves->_NormalCourtOutsideMaterial};
            for (std::size_t i = 0; i < 2 && i < _ReflectionObjects.size(); ++i)
                if (_ReflectionObjects[i])
                    if (auto* renderer = _ReflectionObjects[i]->GetComponent<engine::MeshRenderer>())
                        renderer->material = looks[i];
        }
    }
    auto& prefs = ctx().prefs();
    // A key that was never stored reads as 0, so tips start switched on. A stored 1 switches them
    // off, and another value leaves the field as it was; "RateApp" follows the same scheme.
    const int hints = prefs.GetInt("Hints", 0);
    if (hints == 0) _GameTips = true;
    else if (hints == 1) _GameTips = false;
    const int rate = prefs.GetInt("RateApp", 0);
    if (rate == 0) _RateUs = true;
    else if (rate == 1) _RateUs = false;
    miGameOverCount = prefs.GetInt("miGameOverCount", 0);
}

void MainGameManager::GenerateBasketBalls(bool pbisgenerate) {
    if (!pbisgenerate || !_ClassicFlickProvider) return;
    if (auto* provider = _ClassicFlickProvider->GetComponent<FlickItemProvider>()) provider->GenerateBall();
}

// Needs Start to have loaded the saved count: an earlier call would add x to 0 and store that over
// the saved total.
void MainGameManager::UpadateGameOverCount(int x) {
    miGameOverCount += x;
    ctx().prefs().SetInt("miGameOverCount", miGameOverCount);
}

void MainGameManager::OnGameStart() {
    EventManager::Subscribe(Ev::OnStartGamePlay, GE::Of<&MainGameManager::OnStartGamePlay>(this));
    EventManager::Subscribe(Ev::OnPause, GE::Of<&MainGameManager::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&MainGameManager::OnResume>(this));
}

void MainGameManager::OnStartGamePlay() {
    // Outside Arcade mode, or without a template, no countdown is made and _isGameStarted keeps
    // its value.
    if (_RunningMode != geGameMode::Arcade || !_TimeManager) return;
    scene().Instantiate(*_TimeManager, _TimeManager->transform().position(), _TimeManager->transform().rotation());
    _isGameStarted = true;
}

void MainGameManager::OnPause() { SetEnabled(false); }
void MainGameManager::OnResume() { SetEnabled(true); }

void MainGameManager::OnGameOver() {
    _GeneratedBalls.clear();
    // Mirrors the subscriptions of OnGameStart. If they stayed, the next game would add a second
    // set and its start of play would create two countdowns.
    EventManager::Unsubscribe(Ev::OnStartGamePlay, GE::Of<&MainGameManager::OnStartGamePlay>(this));
    EventManager::Unsubscribe(Ev::OnPause, GE::Of<&MainGameManager::OnPause>(this));
    EventManager::Unsubscribe(Ev::OnResume, GE::Of<&MainGameManager::OnResume>(this));
}
