#pragma once
// The ExceptScript framework's interstitial gate (scene-wide singleton).
// showIntersitial asks for an advert (ExceptScript::JavaActivity::
// showAdIfNecessary) and starts a 15 s cooldown, counted down in whole
// seconds by a routine of this component; while the cooldown runs, or once
// a spinner video has been watched (`afterRewardedVideo`, which nothing
// clears), it places the court's next ball instead (GameSystem::RespawnBall).
// No analytics, no resume callback. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

namespace ExceptScript {

class AdManager : public engine::Behaviour<AdManager> {
public:
    static AdManager* Instance() { return slot_.get(); }

    static constexpr int cooldown = 15;  // seconds

    // Set by onRewardedVideoCompleted 44; never cleared.
    bool afterRewardedVideo = false;

    void showIntersitial();

    // Seconds of cooldown left; 0 when an advert may be asked for.
    int timer() const { return timer_; }

protected:
    void Awake() override;

private:
    engine::Routine Countdown();

    int timer_ = 0;

    static inline engine::SingletonSlot<AdManager> slot_;
};

}  // namespace ExceptScript
