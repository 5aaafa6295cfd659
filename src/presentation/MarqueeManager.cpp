/*
 * Polls the host flag on each frame tick and keeps at most one marquee for it, with
 * isMarqueePlayed_ as the latch that makes repeated play and cancel calls return early. Text
 * arrives by two paths: playDoubleMarquee fills a new copy itself, and the callback added in Start
 * refills it on later language changes. That callback captures this, so OnDestroy has to remove
 * it.
 */
#include "presentation/MarqueeManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"
#include "presentation/Marquee.h"

void MarqueeManager::Awake() { slot_.RegisterUnique(this); }

void MarqueeManager::Start() {
    if (Instance() != this) return;
    if (!marqueePrefab)
        ctx().log().Error("MarqueeManager: no marquee template; the double-reward marquee stays hidden");
    if (Localization* localization = Localization::Instance())
        setupCallback_ = localization->AddCallback([this] { Setup(); });
}

void MarqueeManager::OnDestroy() {
    if (Localization* localization = Localization::Instance(); localization && setupCallback_)
        localization->RemoveCallback(setupCallback_);
    setupCallback_ = 0;
}

void MarqueeManager::Update() {
    if (quillfern::core::SystemState::IsDoubleRewardPeroid()) playDoubleMarquee();
    else cancelMarquee();
}

void MarqueeManager::playDoubleMarquee() {
    if (isMarqueePlayed_) return;
    // Returns before the latch is set, so a template assigned during the period is picked up on
    // the next frame.
    if (!marqueePrefab) return;
    isMarqueePlayed_ = true;
    engine::GameObject& copy = scene().Instantiate(*marqueePrefab, &gameObject());
    marquee_ = engine::Handle<Marquee>(copy.GetComponent<Marquee>());
    if (!marquee_) return;
    // A copy made after a language was set would otherwise stay empty until
    // the next language change.
    Localization* localization = Localization::Instance();
    if (localization && localization->IsInitDone())
        marquee_->setText(localization->Text(StringMapping::BonusPeriod));
    else
        marquee_->setText(strBonusNotification);
}

void MarqueeManager::cancelMarquee() {
    if (!isMarqueePlayed_) return;
    // With no copy left to destroy, the latch is still cleared so that the next period can start
    // one.
    if (Marquee* shown = marquee_.get()) scene().Destroy(&shown->gameObject());
    marquee_.reset();
    isMarqueePlayed_ = false;
}

void MarqueeManager::Setup() {
    Marquee* shown = marquee_.get();
    Localization* localization = Localization::Instance();
    // A language change outside the period finds no copy; the next one reads its text when made.
    if (!shown || !localization) return;
    shown->setText(localization->Text(StringMapping::BonusPeriod));
}
