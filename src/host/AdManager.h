#pragma once
// The game's advert manager (scene-wide singleton) on top of AdController:
// the resume step of each judged shot and the two rewarded-video types.
#include "engine/SingletonSlot.h"
#include "host/AdController.h"

namespace quillfern::core {

class AdManager : public engine::Behaviour<AdManager, AdController> {
public:
    // Rewarded-video type codes, sent to the host app as decimal text.
    enum class VidType : int {
        Refill = 40,   // refills HP; the host app reports them (hpNumSync, hpTimeSync)
        Spinner = 44,  // unlocks the bonus spinner
    };

    static AdManager* Instance() { return slot_.get(); }

    // Writes "ReplaceCallback"; onResumeEvent holds exactly `callback` afterwards.
    void ReplaceOnResumeCallback(Callback callback);
    // The refill video, no callback (for a dialog button).
    void ShowRefillVideo();
    // The spinner video; `callback` runs when it is watched, and the next
    // interstitial request is skipped.
    void ShowSpinnerVideo(Callback callback);

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<AdManager> slot_;
};

}  // namespace quillfern::core
