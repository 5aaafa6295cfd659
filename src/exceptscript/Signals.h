#pragma once
// The ExceptScript framework's record of the host's state (scene-wide
// singleton on a scene object). The four flags start false and are set only
// by host messages; nothing in the program reads them. The framework is
// stand-alone: isOrvaneStandAlone is always true. Main thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

namespace ExceptScript {

class Signals : public engine::Behaviour<Signals> {
public:
    static Signals* Instance() { return slot_.get(); }

    bool isPause() const { return pause; }
    bool hasRewardedVideo() const { return rewardedVideo; }
    bool isDoubleRewardPeroid() const { return doubleReward; }
    bool shouldAutoRefill() const { return autoRefill; }
    bool isOrvaneStandAlone() const { return true; }

    void setPause(bool b) { pause = b; }
    void setRewardedVideo(bool b) { rewardedVideo = b; }
    void setDoubleReward(bool b) { doubleReward = b; }
    void setAutoRefill(bool b) { autoRefill = b; }

protected:
    void Awake() override { slot_.RegisterUnique(this); }

private:
    bool pause = false;
    bool rewardedVideo = false;
    bool doubleReward = false;
    bool autoRefill = false;

    static inline engine::SingletonSlot<Signals> slot_;
};

}  // namespace ExceptScript
