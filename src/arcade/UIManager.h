#pragma once
// The arcade mode's immediate-mode menu (scene-wide, the last one created is
// instance). While its component is on, every UI pass draws the buttons of
// the current state one below the other from the top-left corner, each
// sizeX (screen width / 3) by sizeY pixels: 50 units of the menu's reference
// screen (320x480, turned for a landscape screen), so a button is as big a
// part of a phone's screen at any resolution and its caption reads; the
// caption is drawn at kTextShare of the height. "Play" and "Back" in
// SelectionScreen (Arcade mode only), "TaptoStart" in LoadingScreen; the
// other states draw nothing here (the scene's own controls draw them).
//
// Awake: switches itself off and becomes instance. Start: subscribes its
// OnGameStart and OnGameOver handlers and takes MainGameManager::instance.
// Every state change emits "ui_state". Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <cstdint>
#include <string_view>

class MainGameManager;

class UIManager : public engine::Behaviour<UIManager> {
public:
    enum class UIState : std::int32_t {
        MainMenuScreen = 0,
        SelectionScreen = 1,
        Checkpoint = 2,
        LoadingScreen = 3,
        GamePlayScreen = 4,
        PauseScreen = 5,
        GameOverScreen = 6,
    };

    static UIManager* instance() { return slot_.get(); }
    static std::string_view Name(UIState state);
    // Screen pixels per unit of the reference screen: min(W / 320, H / 480),
    // or min(W / 480, H / 320) on a landscape screen.
    static float ReferenceScale(int screenWidth, int screenHeight);
    static constexpr float kButtonHeight = 50.0f;  // reference units
    static constexpr float kTextShare = 0.42f;

    UIState uistate = UIState::MainMenuScreen;
    std::int32_t sizeX = 0;
    std::int32_t sizeY = 50;
    MainGameManager* maingamemanager = nullptr;

    // Sets the state, then switches the registered menu on so it is drawn.
    void SetUIState(UIState guistate);
    void OnLoading() { SetUIState(UIState::LoadingScreen); }
    // What "TaptoStart" does when it is clicked (in Arcade mode only): the
    // scene may offer the same start elsewhere on the screen.
    void TapToStart();

protected:
    void Awake() override;
    void Start() override;
    void OnGUI(engine::ImmediateGui& gui) override;

private:
    void OnGameStart();
    void OnPause();
    void OnResume();
    void OnGameOver();

    static inline engine::SingletonSlot<UIManager> slot_;
};
