/*
 * Gates interstitial requests by a waiver flag and a countdown, and keeps the callbacks of the
 * pending rewarded video. The flag is set when a video is reported complete and used up by the
 * next interstitial request.
 */
#include "host/AdController.h"

#include "engine/Engine.h"
#include "host/JavaActivity.h"

#include <string>

namespace quillfern::core {

namespace {

void SendEvent(std::string_view event) {
    if (auto* bridge = JavaActivity::Instance()) bridge->FirebaseEvent(event);
}

}  // namespace

void AdController::ShowInterstitial() {
    SendEvent("interstitial_call");
    // Tested before the cooldown, so a request made during a cooldown also uses up the waiver.
    if (isAfterRewardedVideo) {
        SendEvent("ignore_interstitial_after_RV");
        isAfterRewardedVideo = false;
        onResumeEvent.Invoke();
        return;
    }
    if (timer <= 0) {
        StartRoutine(Cooldown());
        // The host app's gameResume (or the emulator's, at once) runs onResumeEvent.
        if (auto* bridge = JavaActivity::Instance()) bridge->ShowAdIfNecessary();
        return;
    }
    SendEvent("ignore_interstitial_while_CD");
    onResumeEvent.Invoke();
}

engine::Routine AdController::Cooldown() {
    // With the default of 4 this logs 4, 3, 2, 1 and ends after four one-second waits.
    timer = cooldown;
    while (timer > 0) {
        ctx().log().Write(std::to_string(timer));
        co_await engine::WaitSeconds(1.0f);
        timer -= 1;
    }
    timer = 0;
}

void AdController::AddOnResumeCallback(Callback callback) {
    if (callback) onResumeEvent.Add(std::move(callback));
}

void AdController::OnGameResume() { onResumeEvent.Invoke(); }

void AdController::ShowRewardedVideo(int type, Callback callback, bool ignoreNextInterstitial) {
    // A new request replaces any earlier one that was never reported watched.
    onRVCompleteEvent.Clear();
    if (auto* bridge = JavaActivity::Instance()) bridge->ShowRewardedVideoWithType(type);
    if (callback) onRVCompleteEvent.Add(std::move(callback));
    if (ignoreNextInterstitial) onRVCompleteEvent.Add([this] { isAfterRewardedVideo = true; });
}

void AdController::OnRewardedVideoCompleted(int type) {
    // Cleared after running, so a second report for the same video runs no callback.
    onRVCompleteEvent.Invoke();
    onRVCompleteEvent.Clear();
    SendEvent("rv_complete_type_" + std::to_string(type));
}

}  // namespace quillfern::core
