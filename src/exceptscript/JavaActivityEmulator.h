#pragma once
// Stands in for the host app of the ExceptScript framework, which is built
// stand-alone (scene-wide singleton). It keeps a small coin and HP account
// and answers each request of ExceptScript::JavaActivity by calling the
// handlers of ExceptScript::OrvaneFunctionCaller::Instance() directly, as
// host messages would arrive; each answer also emits trace "host_msg"
// {"to", "method", "arg"}.
//
// Start() sends the start-up messages, in this order: setGems 0,
// setCountry JP, setRewardedVideo, setMaxHp 10, setRefillPeriod 180,
// hpNumSync 10, hpTimeSync -1, setTestGroup 1. Coin credits answer after
// serverDelay (2.0 s), videos after 0.5 s, in routines of this component
// (they end with it). Update() runs the emulated refill, which sends
// nothing. HP spending has no lower bound. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <string>
#include <string_view>

namespace ExceptScript {

class JavaActivityEmulator : public engine::Behaviour<JavaActivityEmulator> {
public:
    static JavaActivityEmulator* Instance() { return slot_.get(); }

    // Sends gameResume at once (no advert is shown).
    void showAdIfNecessary();
    // Credits i coins after serverDelay.
    void queryCoins(int i);
    // Types divisible by 10 refill first; onRewardedVideoCompleted follows 0.5 s later.
    void showRewardedVideoWithType(int type);
    // The full refill.
    void showRewardedVideo();
    // One HP less (no lower bound), hpNumSync and hpTimeSync.
    void useOneHp();
    // The full refill.
    void showLuckyDialog();

    int numCoin() const { return numCoin_; }
    int numHp() const { return numHp_; }
    float recoverTime() const { return recoverTime_; }
    float serverDelay() const { return serverDelay_; }

    static constexpr float kVideoDelay = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Send(std::string_view method, const std::string& arg = {});
    void FullRefill();
    engine::Routine CreditCoins(int i);
    engine::Routine CompleteVideo(int type);

    int numCoin_ = 0;
    int numHp_ = 10;  // Parameters::MAX_LIFE
    float recoverTime_ = 0.0f;
    const float serverDelay_ = 2.0f;

    static inline engine::SingletonSlot<JavaActivityEmulator> slot_;
};

}  // namespace ExceptScript
