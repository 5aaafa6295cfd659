#pragma once
// A live power-up (the last one created is instance): its own clock through
// pauses, and its end at game over. _Countdown runs below zero without any
// action; ending a power-up earlier is up to the scene, by destroying its
// object, which drops its handlers as game over does.
//
// Awake: subscribes GamePause, GameResume and GameOver. Start: _Timer = the
// game clock. Update (while on): _Countdown = _Count − elapsed. Main thread only.
#include "arcade/gePowerUpType.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

class PowerUpHandler : public engine::Behaviour<PowerUpHandler> {
public:
    static PowerUpHandler* instance() { return slot_.get(); }

    gePowerUpType _Powerupsover = gePowerUpType::Homeball;
    gePowerUpType _Powerups = gePowerUpType::Homeball;  // set in the template
    float _Countdown = 0;
    float _Timer = 0;
    float _Count = 0;  // set in the template
    float _Countdowntime = 0;
    float _Elaspsedtime = 0;

    void Powerups() {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PowerupsOver() {}
    void DestroyObject();
    void Unsubscribe();
    void GamePause();
    void GameResume();
    void GameOver();
    float Now() const;

    static inline engine::SingletonSlot<PowerUpHandler> slot_;
};
