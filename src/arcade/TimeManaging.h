#pragma once
// The arcade countdown, a component of the _TimeManager template that
// MainGameManager copies when game play starts. Times are seconds of the game
// clock; time spent paused does not count.
//
// Awake: becomes instance, subscribes OnPause, OnResume and OnGameOver, and
// switches itself on. Start: adds its object to EventManager's active objects
// and starts counting. Update (while on): _Countdown = _Count − elapsed; at 0
// or below it logs "in _Countdown becomes 0", switches FlickHandler::instance
// off, logs "_Countdown", asks for no ball and switches itself off; no game
// event is raised. Its game-over handler destroys its object and drops its
// three handlers. A resume with no pause before it (a countdown created
// while the game was paused) and a second pause in a row change nothing, so
// the clock never gains the time before the pause. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

class TimeManaging : public engine::Behaviour<TimeManaging> {
public:
    static TimeManaging* instance() { return slot_.get(); }

    float _Countdown = 0;
    float _Timer = 0;
    float _Count = 60;  // set in the template
    float _Countdowntime = 0;
    float _Elaspsedtime = 0;

    void PauseTime() { OnPause(); }
    void ResumeTime() { OnResume(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnPause();
    void OnResume();
    void OnGameOver();
    float Now() const;

    bool paused_ = false;

    static inline engine::SingletonSlot<TimeManaging> slot_;
};
