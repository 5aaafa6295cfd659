#pragma once
// The arcade mode's manager (scene-wide, the last one created is instance):
// the running mode, the settings read at start, ball generation through the
// provider, and the countdown created when game play starts.
//
// Awake: becomes instance, switches itself on, asks for 60 frames per
// second. Start: subscribes its OnGameStart and OnGameOver handlers, puts the
// menu in MainMenuScreen and runs RetrieveValueAfterSaving. At game start it
// subscribes its game-play, pause and resume handlers; game over drops them
// and empties _GeneratedBalls (the objects stay). Its reflection setting is
// the one GameSaveManager's first-run setup reads (ReflectionSettings).
// Main thread only.
#include "arcade/geGameMode.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SingletonSlot.h"
#include "presentation/ReflectionSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class ObjectShake;

class MainGameManager : public engine::Behaviour<MainGameManager>, public ReflectionSettings {
public:
    static MainGameManager* instance() { return slot_.get(); }

    // Set in the scene (the reflection list and _CheckReflection come from ReflectionSettings).
    engine::GameObject* _TimeManager = nullptr;  // the countdown template, carrying TimeManaging
    std::vector<::ObjectShake*> ObjectShake;  // read by no operation
    engine::Camera* _MainCamera = nullptr;
    geGameMode _RunningMode = geGameMode::Default;
    // The balls of the current game, as the scene's controls add them.
    std::vector<engine::Handle<engine::GameObject>> _GeneratedBalls;
    engine::GameObject* _ClassicFlickProvider = nullptr;  // written by the provider before its first frame
    bool _IsGameFromStarting = false;
    bool _isGameStarted = false;
    std::string _ScreenBeforeMoreCoins;
    bool _ShowPowerBar = false;
    bool _GameTips = false;
    bool _RateUs = false;
    bool _CheckGameOver = false, _CheckifIphone = false, _CheckifIpadNormal = false, _CheckifIpadHD = false,
         _CheckFullScreenAddOneTime = false, checkbackbuttonforgameplayscreen = false;
    std::vector<std::string> _GameTipsText, _GameTipsTempStorage;
    std::int32_t miGameOverCount = 0;

    geGameMode _eRunningMode() const { return _RunningMode; }
    void _eRunningMode(geGameMode mode) { _RunningMode = mode; }

    // True: one ball from the provider on _ClassicFlickProvider; false: nothing.
    void GenerateBasketBalls(bool pbisgenerate);
    // miGameOverCount += x, stored as "miGameOverCount".
    void UpadateGameOverCount(int x);
    std::int32_t GetGameOverCount() const { return miGameOverCount; }

protected:
    void Awake() override;
    void Start() override;

private:
    void RetrieveValueAfterSaving();
    void OnGameStart();
    void OnStartGamePlay();
    void OnPause();
    void OnResume();
    void OnGameOver();

    static inline engine::SingletonSlot<MainGameManager> slot_;
};
