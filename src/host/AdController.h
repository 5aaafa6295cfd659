#pragma once
// Decides when to ask the host app for adverts and what runs afterwards.
//
// Interstitials: ShowInterstitial() asks the host app at most once per
// cooldown (a routine counting whole seconds of game time) and skips the
// next request after a rewarded video that waived it; whenever it does not
// ask, it runs onResumeEvent at once, otherwise the host app's gameResume
// runs it. onResumeEvent keeps its callbacks after running them.
// Rewarded videos: a request replaces any unfinished one; the host app's
// onRewardedVideoCompleted runs the requester's callbacks once.
// Analytics events go through JavaActivity::FirebaseEvent. Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"

#include <functional>

namespace quillfern::core {

class AdController : public engine::Behaviour<AdController> {
public:
    using Callback = std::function<void()>;

    // Callers set the resume callback first, then ask.
    void ShowInterstitial();
    void AddOnResumeCallback(Callback callback);
    // Runs onResumeEvent (the host message gameResume comes here).
    void OnGameResume();
    // Length of later cooldowns, in seconds.
    void SetCooldown(int i) { cooldown = i; }
    // The host message onRewardedVideoCompleted. The type is not compared
    // with the requested one.
    void OnRewardedVideoCompleted(int type);

    // Seconds of cooldown left; 0 when an interstitial may be asked for.
    int CooldownLeft() const { return timer; }

protected:
    void ShowRewardedVideo(int type, Callback callback, bool ignoreNextInterstitial);

    engine::CallbackList onResumeEvent;
    engine::CallbackList onRVCompleteEvent;

private:
    engine::Routine Cooldown();

    int timer = 0;
    int cooldown = 4;  // GameConfig::AD_MINIMUM_INTERVAL
    bool isAfterRewardedVideo = false;
};

}  // namespace quillfern::core
