/*
 * Drives a scrolling text and the manager that shows it through engine steps. The manager tests
 * flip SystemState's double-reward flag, run a step, and only then look at the marquee, because a
 * copy appears or goes during a step. Language changes take another path: SetLanguage on
 * Localization alters a shown text at once, with no step between.
 */
#include "support/EngineFixture.h"

#include "engine/Text.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"
#include "presentation/Marquee.h"
#include "presentation/MarqueeManager.h"
#include "presentation/StringResource.h"

namespace {

using quillfern::core::SystemState;

class MarqueeTest : public EngineFixture {};

TEST_F(MarqueeTest, WrapsToTheRightEdgeOnceItLeavesOnTheLeft) {
    auto [obj, text, marquee] = make<engine::Text, Marquee>("Marquee");
    // Starts just inside the left edge, so that two short steps fall on either side of it.
    obj.transform().SetLocalPosition({-1070.0f, 0.0f, 0.0f});
    step(0.04f);  // 8 units: -1078, still inside
    EXPECT_NEAR(obj.transform().localPosition().x, -1078.0f, 1e-3);
    step(0.04f);  // -1086: past the edge, back at the right
    // The wrap sets the position outright and drops the overshoot, so an exact comparison holds.
    EXPECT_EQ(obj.transform().localPosition(), (engine::Vec3{1080.0f, 0.0f, 0.0f}));
    // 8 units in 0.04 s is 200 a second, so 0.1 s moves it 20 left of 1080.
    step(0.1f);
    EXPECT_NEAR(obj.transform().localPosition().x, 1060.0f, 1e-3);
}

class MarqueeManagerTest : public EngineFixture {
protected:
    // No language is set here, which CopyMadeBeforeAnyLanguageShowsTheNotificationText relies on.
    // The template is assigned before the first step, so the manager never steps without one.
    MarqueeManagerTest() {
        auto [lobj, strings, loc] = make<StringResource, Localization>("Localization");
        strings.EN_STRINGS.assign(kStringSlotCount, "en");
        strings.JP_STRINGS.assign(kStringSlotCount, "jp");
        strings.EN_STRINGS[std::size_t(StringMapping::BonusPeriod)] = "Double gems!";
        strings.JP_STRINGS[std::size_t(StringMapping::BonusPeriod)] = "ジェム2倍！";
        loc.stringResource = &strings;
        localization = &loc;

        auto [tmpl, text, marquee] = makeTemplate<engine::Text, Marquee>("MarqueeTemplate");
        auto [mobj, m] = make<MarqueeManager>("MarqueeManager");
        m.marqueePrefab = &tmpl;
        manager = &m;
        step();
    }

    // The placeholder makes a missing marquee fail as a readable mismatch instead of a null
    // dereference.
    std::string shownText() const {
        Marquee* shown = manager->marquee();
        return shown ? shown->GetComponent<engine::Text>()->text() : "<none>";
    }

    Localization* localization = nullptr;
    MarqueeManager* manager = nullptr;
};

TEST_F(MarqueeManagerTest, FollowsTheDoubleRewardPeriodWithAFreshCopyEachTime) {
    step();
    EXPECT_EQ(manager->marquee(), nullptr);

    SystemState::SetDoubleReward(true);
    step();
    // A handle turns false once its object is destroyed, where a raw pointer would dangle; the
    // checks after the period ends need that.
    engine::Handle<engine::GameObject> first(&manager->marquee()->gameObject());
    EXPECT_EQ(first->parent(), &manager->gameObject());
    step();
    EXPECT_EQ(&manager->marquee()->gameObject(), first.get());  // one copy for the whole period

    SystemState::SetDoubleReward(false);
    step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(manager->isMarqueePlayed());

    SystemState::SetDoubleReward(true);
    step();
    ASSERT_NE(manager->marquee(), nullptr);
    engine::Handle<engine::GameObject> second(&manager->marquee()->gameObject());
    SystemState::SetDoubleReward(false);
    step();
    EXPECT_FALSE(second);
    EXPECT_EQ(manager->gameObject().childCount(), 0u);
}

TEST_F(MarqueeManagerTest, LanguageChangeRetextsOnlyAShownMarquee) {
    // The choice also has to be remembered, since the copy made below starts in it.
    localization->SetLanguage(Localization::EN);  // no marquee yet: nothing to change
    EXPECT_EQ(manager->marquee(), nullptr);

    SystemState::SetDoubleReward(true);
    step();
    EXPECT_EQ(shownText(), "Double gems!");  // a new copy starts in the current language
    localization->SetLanguage(Localization::JP);
    EXPECT_EQ(shownText(), "ジェム2倍！");
}

TEST_F(MarqueeManagerTest, CopyMadeBeforeAnyLanguageShowsTheNotificationText) {
    manager->strBonusNotification = "Bonus";
    SystemState::SetDoubleReward(true);
    step();
    EXPECT_EQ(shownText(), "Bonus");
    localization->SetLanguage(Localization::EN);
    EXPECT_EQ(shownText(), "Double gems!");
}

TEST_F(MarqueeManagerTest, SecondManagerDestroysItself) {
    make<MarqueeManager>("MarqueeManager2");
    step();
    EXPECT_EQ(MarqueeManager::Instance(), manager);
    EXPECT_EQ(scene().Find("MarqueeManager2"), nullptr);
}

// Built on MarqueeTest because MarqueeManagerTest already holds a manager, and a second one would
// destroy itself.
TEST_F(MarqueeTest, ManagerWithoutATemplateReportsItAndShowsNothing) {
    auto [obj, manager] = make<MarqueeManager>("MarqueeManager");
    SystemState::SetDoubleReward(true);
    steps(2);
    EXPECT_EQ(manager.marquee(), nullptr);
    EXPECT_EQ(obj.childCount(), 0u);
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().back().rfind("error: MarqueeManager", 0), 0u);
}

}  // namespace
