// The framework's HP mirror runs the court's lives algorithm: fed the same
// host messages, both show the same count, countdown and panel at every
// frame; only the outbound requests differ.
#include "FrameworkFixture.h"
#include "host/JavaActivity.h"
#include "hostflags/JavaConfig.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"

namespace {

// Puts a second lives counter, the court's, into the framework fixture's scene, so both run in the
// same frames on the same device clock and can be compared after each step.
class ExceptScriptLivesTest : public FrameworkFixture {
protected:
    // The stand-alone flag is process-wide, so it is set before anything is built. Start-up of
    // both sides runs in the first frames, and clearing the trace afterwards keeps its host calls
    // out of what the tests count.
    void SetUp() override {
        quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = false;
        build();
        engine::GameObject& panel = scene().CreateObject("CourtHpPanel");
        court = &panel.AddComponent<quillfern::core::LifeManager>();
        court->txNumLife = &scene().CreateObject("courtNumLife", &panel).AddComponent<engine::Text>();
        courtCountdown = &scene().CreateObject("courtCountdownPanel", &panel);
        court->txCountdown = &scene().CreateObject("courtCountdown", courtCountdown).AddComponent<engine::Text>();
        court->countdownPanel = courtCountdown;
        courtCountdown->SetActive(false);
        scene().CreateObject("CourtBridge").AddComponent<quillfern::core::JavaActivity>();
        scene().FlushAwake();
        step();
        clearTrace();
    }
    // What one side shows after a frame. The defaulted comparison covers all four fields, so a
    // difference in the panel's visibility fails even when the texts agree.
    struct Shown {
        int num;
        std::string count, countdown;
        bool panel;
        bool operator==(const Shown&) const = default;
    };
    Shown framework() const {
        return {lives->getNumLife(), lives->txNumLife->text(), lives->txCountdown->text(), countdown->activeSelf()};
    }
    Shown courtSide() const {
        return {court->GetNumLife(), court->txNumLife->text(), court->txCountdown->text(), courtCountdown->activeSelf()};
    }
    quillfern::core::LifeManager* court = nullptr;
    engine::GameObject* courtCountdown = nullptr;
};

TEST_F(ExceptScriptLivesTest, FollowsTheCourtsAlgorithmFrameByFrame) {
    struct Sync {
        int maxHp, period, num, time;
        double runFor;
        double clockJump;  // device time passing in the background
    };
    // In order: a refill that falls due at 125 s of a 130 s run; the last point, from 9 up to the
    // maximum of 10; a due time of 60 s overtaken by an hour's clock jump; a zero period with a
    // negative time; and a wait of over an hour (3700 s is 61 min 40 s).
    for (const Sync& s : {Sync{10, 180, 3, 125, 130.0, 0}, Sync{10, 180, 9, 2, 5.0, 0}, Sync{10, 180, 4, 60, 1.0, 3600},
                          Sync{10, 0, 8, -1, 2.0, 0}, Sync{10, 180, 5, 3700, 3.0, 0}}) {
        lives->setMaxHp(s.maxHp);
        court->SetMaxHp(s.maxHp);
        lives->setRefillPeriod(s.period);
        court->SetRefillPeriod(s.period);
        lives->hpNumSync(s.num);
        court->HpNumSync(s.num);
        lives->hpTimeSync(s.time);
        court->HpTimeSync(s.time);
        engine().clock().Jump(s.clockJump);
        const double until = now() + s.runFor;
        while (now() < until) {
            step();
            // ASSERT ends the test at the first frame that differs, since later frames would only
            // repeat the difference.
            ASSERT_EQ(framework(), courtSide()) << "at " << now() << " after hpNumSync " << s.num;
        }
    }
}

TEST_F(ExceptScriptLivesTest, SpendsThroughItsOwnBridgeOnlyWithHpLeft) {
    struct Case {
        int hp;
        std::vector<Call> sent;
    };
    // Zero and negative counts must send nothing. With 1 left, exactly one call goes out, under
    // the framework's own operation name.
    for (const Case& c : {Case{0, {}}, Case{-2, {}}, Case{1, {{"ExceptScript.useOneHp", "spendHP", {"1"}}}}}) {
        lives->hpNumSync(c.hp);
        clearTrace();
        lives->useOneLife();
        EXPECT_EQ(hostCalls(), c.sent) << c.hp;
        EXPECT_EQ(lives->getNumLife(), c.hp) << "the count waits for the host's hpNumSync";
    }
}

TEST_F(ExceptScriptLivesTest, WritesTheSameStoreEntriesAsTheCourt) {
    lives->setMaxHp(10);
    lives->hpNumSync(6);
    lives->hpTimeSync(100);
    auto& prefs = engine().prefs();
    EXPECT_EQ(prefs.GetInt("NUMLIFE"), 6);
    // The due moment is floored to whole seconds before it is split into clock fields, so the
    // expected values are computed the same way: now plus 100 s, fraction dropped.
    const engine::DateTime due = engine::ToDateTime(std::floor(engine().clock().NowSeconds() + 100));
    EXPECT_EQ(prefs.GetInt("RECOVERHOUR"), due.hour);
    EXPECT_EQ(prefs.GetInt("RECOVERMINUTE"), due.minute);
    EXPECT_EQ(prefs.GetInt("RECOVERSECOND"), due.second);
}

}  // namespace
