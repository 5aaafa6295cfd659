#pragma once
// Stands in for the host app in a stand-alone build (scene-wide singleton).
//
// JavaActivity hands it the seven operations below; it keeps its own gem and
// HP counts and answers as the host app would, by calling
// OrvaneFunctionCaller::Instance() directly (each answer also emits trace
// "host_msg" {"to", "method", "arg"}, as the router does for real messages).
// Answers that would come from the host app's server wait `serverDelay`
// seconds in a routine of this component.
//
// Start(), stand-alone only, announces what a host app sends at launch:
// setMaxHp, setRefillPeriod, hpNumSync, hpTimeSync, setGems, the advert and
// double-reward flags, setCountry. Update() runs the emulated HP clock in
// every build; it sends nothing. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"
#include "presentation/CountryIndex.h"

#include <string>
#include <string_view>

namespace quillfern::core {

class JavaActivityEmulator : public engine::Behaviour<JavaActivityEmulator> {
public:
    static JavaActivityEmulator* Instance() { return slot_.get(); }

    // Set in the scene: what the stand-alone start-up announces.
    bool hasRewardedVideo = false;
    bool isDoubleRewardPeriod = false;
    bool isReviewMode = false;  // announced nowhere; kept for the scene
    CountryIndex country = CountryIndex::US;

    void AskForGem(int i);
    void ConsumeGems(int i);
    void ShowAdIfNecessary();
    void UseOneHp();
    void AddGamePlayHp();
    void ShowRewardedVideoWithType(int type);
    void ShowLuckyDialog();

    int numGem() const { return numGem_; }
    int numHp() const { return numHp_; }
    float recoverTime() const { return recoverTime_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Send(std::string_view method, const std::string& arg = {});
    void SendHpSync(const std::string& timeArg);
    engine::Routine AnswerGems(int change, bool confirmConsume);
    engine::Routine AnswerVideo(int type);

    int numGem_ = 0;
    int numHp_ = 10;  // GameConfig::MAX_HP
    float recoverTime_ = 0.0f;
    const float serverDelay_ = 0.1f;

    static inline engine::SingletonSlot<JavaActivityEmulator> slot_;
};

}  // namespace quillfern::core
