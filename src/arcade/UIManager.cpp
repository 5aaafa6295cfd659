/*
 * Draws the menu from a single state value and turns clicks and game events into changes of that
 * state. SetUIState is the common path: the buttons, TapToStart and the event handlers go through
 * it, and OnGUI reads the result. Awake must have run before the first pass, as it works out the
 * button size from the screen, and Start supplies the manager whose mode decides whether the
 * arcade buttons react.
 */
#include "arcade/UIManager.h"

#include "arcade/EventManager.h"
#include "arcade/MainGameManager.h"
#include "engine/Engine.h"
#include "engine/ImmediateGui.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using Ev = EventManager::Event;
using GE = EventManager::GameEvent;

std::string_view UIManager::Name(UIState state) {
    switch (state) {
        case UIState::MainMenuScreen: return "MainMenuScreen";
        case UIState::SelectionScreen: return "SelectionScreen";
        case UIState::Checkpoint: return "Checkpoint";
        case UIState::LoadingScreen: return "LoadingScreen";
        case UIState::GamePlayScreen: return "GamePlayScreen";
        case UIState::PauseScreen: return "PauseScreen";
        case UIState::GameOverScreen: return "GameOverScreen";
    }
    return "";
}

float UIManager::ReferenceScale(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // A 1080x1920 screen gives min(3.375, 4) = 3.375, so Awake makes the buttons 169 pixels high.
    // A square screen counts as portrait.
    const float s = w > h ? std::min(w / 480.0f, h / 320.0f) : std::min(w / 320.0f, h / 480.0f);
    // A screen with no width or height would give buttons of zero height, so the scale falls back
    // to 1.
    return s > 0 ? s : 1.0f;
}

void UIManager::Awake() {
    sizeX = ctx().screenWidth() / 3;
    sizeY = static_cast<std::int32_t>(
        std::lround(kButtonHeight * ReferenceScale(ctx().screenWidth(), ctx().screenHeight())));
    SetEnabled(false);
    slot_.KeepLast(this);
}

void UIManager::Start() {
    EventManager::Subscribe(Ev::OnGameStart, GE::Of<&UIManager::OnGameStart>(this));
    EventManager::Subscribe(Ev::OnGameOver, GE::Of<&UIManager::OnGameOver>(this));
    maingamemanager = MainGameManager::instance();
}

void UIManager::SetUIState(UIState guistate) {
    uistate = guistate;
    auto& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("ui_state", {{"state", Name(guistate)}});
    if (UIManager* registered = instance()) registered->SetEnabled(true);
}

void UIManager::OnGUI(engine::ImmediateGui& gui) {
    const bool arcade = maingamemanager && maingamemanager->_eRunningMode() == geGameMode::Arcade;
    int row = 0;
    gui.SetStyle({static_cast<float>(sizeY) * kTextShare, false, false});
    // Rectangles are placed by their lower edge, counted up from the bottom of the screen: at
    // height 480 and sizeY 50 the first button sits at 430 and the second at 380.
    auto button = [&](std::string_view label) {
        const float top = static_cast<float>(ctx().screenHeight());
        const engine::Rect rect{0, top - static_cast<float>((row + 1) * sizeY), static_cast<float>(sizeX),
                                static_cast<float>(sizeY)};
        ++row;
        return gui.Button(rect, label);
    };
    // The state is chosen once per pass. After a click on "Play" the "Back" button is still drawn
    // in this pass, and the new state's button appears in the next one.
    switch (uistate) {
        case UIState::SelectionScreen:
            if (!arcade) break;
            if (button("Play")) SetUIState(UIState::LoadingScreen);
            if (button("Back")) SetUIState(UIState::MainMenuScreen);
            break;
        case UIState::LoadingScreen:
            if (button("TaptoStart")) TapToStart();
            break;
        default:
            break;
    }
    gui.SetStyle({});
}

void UIManager::TapToStart() {
    const bool arcade = maingamemanager && maingamemanager->_eRunningMode() == geGameMode::Arcade;
    if (!arcade || uistate != UIState::LoadingScreen) return;
    // Leaving LoadingScreen before the event is raised makes a repeated call stop at the check
    // above, so one tap starts one game.
    SetUIState(UIState::GamePlayScreen);
    EventManager::OnGameStartTrigger();
    ctx().log().Write("LoadingScreen");
    // The ball is requested after the start event because the provider looks up its camera mark at
    // game start and creates nothing without it.
    if (MainGameManager* manager = MainGameManager::instance()) manager->GenerateBasketBalls(true);
}

void UIManager::OnGameStart() {
    EventManager::Subscribe(Ev::OnPause, GE::Of<&UIManager::OnPause>(this));
    EventManager::Subscribe(Ev::OnResume, GE::Of<&UIManager::OnResume>(this));
    SetUIState(UIState::GamePlayScreen);
}

void UIManager::OnPause() { SetUIState(UIState::PauseScreen); }
void UIManager::OnResume() { SetUIState(UIState::GamePlayScreen); }
void UIManager::OnGameOver() { SetUIState(UIState::GameOverScreen); }
