#pragma once
// Shows the double-reward marquee while the host's double-reward period runs.
// Each frame tick follows the host flag: a copy of `marqueePrefab` is made as a
// child of this object on the first frame of the period and destroyed on the
// first frame after it. A new copy shows the active language's BonusPeriod
// text at once when a language is set (empty otherwise); Setup, run from
// Localization's callback list, refreshes the copy on every language change.
//
// Scene-wide singleton: the first registers in Awake, a second destroys its
// own object. Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SingletonSlot.h"

#include <string>

class Marquee;

class MarqueeManager : public engine::Behaviour<MarqueeManager> {
public:
    // Set in the scene: a template with a Text and a Marquee.
    engine::GameObject* marqueePrefab = nullptr;
    // No code assigns it; a new copy uses it only while no language is set.
    std::string strBonusNotification;

    static MarqueeManager* Instance() { return slot_.get(); }

    void Setup();
    void playDoubleMarquee();
    void cancelMarquee();

    // The copy shown, or null.
    Marquee* marquee() const { return marquee_.get(); }
    bool isMarqueePlayed() const { return isMarqueePlayed_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::SingletonSlot<MarqueeManager> slot_;

    engine::Handle<Marquee> marquee_;
    bool isMarqueePlayed_ = false;
    engine::CallbackList::Id setupCallback_ = 0;
};
