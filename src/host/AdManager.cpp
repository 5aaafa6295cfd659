/*
 * Registers the scene's advert manager and fixes what each video request carries: the spinner
 * video (44) waives the next interstitial once watched, the refill video (40) does not.
 */
#include "host/AdManager.h"

#include "engine/Engine.h"

namespace quillfern::core {

void AdManager::Awake() { slot_.RegisterUnique(this); }

void AdManager::ReplaceOnResumeCallback(Callback callback) {
    ctx().log().Write("ReplaceCallback");
    onResumeEvent.Clear();
    if (callback) onResumeEvent.Add(std::move(callback));
}

void AdManager::ShowRefillVideo() { ShowRewardedVideo(static_cast<int>(VidType::Refill), nullptr, false); }

void AdManager::ShowSpinnerVideo(Callback callback) {
    ShowRewardedVideo(static_cast<int>(VidType::Spinner), std::move(callback), true);
}

}  // namespace quillfern::core
