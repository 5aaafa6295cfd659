/*
 * Plays the court's ball cycle and checks where each ball is placed, which shot type and points it
 * carries, when swipes are accepted and when a throw is refused. build() places the first ball,
 * and a short wait enables touch. From there judge() settles the waiting ball, after which
 * RespawnBall() chooses a new placement or MakeBall() repeats the last one. Both leave an unjudged
 * ball where it is, so judge() has to come first. Tests that build repeatedly clear the scene
 * between cases.
 */
#include "court/CourtFixture.h"

#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

#include <cmath>
#include <set>

namespace {

using engine::Vec3;

// Distance from the hoop, indexed by ball type like kLabels. Types 1 and 2 share a label, so only
// this distance tells them apart.
constexpr float kDists[] = {6.0f, 8.775f, 12.0f, 14.0f};
const char* const kLabels[] = {"2-Point Shot", "3-Point Shot", "3-Point Shot", "Logo Shot"};

// The offset bends the direction before it is normalised, so every ball of a type lies on one
// circle around the hoop. Type 0 with x = 0.7 lands about (3.44, 0, -4.92) from the hoop, still 6
// away.
Vec3 RestingPoint(float x, int type) {
    return CourtFixture::kHoop + glm::normalize(Vec3{x, 0, -1}) * kDists[type];
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GameSystemTest : public CourtFixture {
protected:
    // Judges the waiting ball and asks for a new one; returns its x offset.
    float respawn() {
        // Without this the respawn would keep the waiting ball, and the returned offset would be
        // the old one.
        judge();
        game->RespawnBall();
        return handler()->dir.x;
    }
};

TEST_F(GameSystemTest, FirstBallIsAPerimeterShotStraightInFrontOfTheHoop) {
    build();
    ASSERT_NE(ball(), nullptr);
    ExpectNear(ballPosition(), kHoop + Vec3{0, 0, -6});
    EXPECT_EQ(game->GetBallType(), 0);
    EXPECT_EQ(hud.txBallType->text(), "2-Point Shot");
    EXPECT_EQ(handler()->point, 2);
    EXPECT_TRUE(handler()->isFirstBall);
    ExpectNear(handler()->dir, {0, 0, -1});
    // The body stays kinematic and weightless so the ball hovers until it is thrown;
    // ClassicThrowGate checks that a throw ends this.
    auto* body = ball()->GetComponent<engine::RigidBody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(hud.gameInfoPanel->GetComponent<engine::Animator>()->currentState(), "GameInfoShow");
    // The camera stands 3 further out on the line and 0.7 higher.
    ExpectNear(camera->transform().position(), kHoop + Vec3{0, 0.7f, -9});
    // The expectation comes from the same mapping function, so this only proves that the marker
    // follows the ball. CourtMapCalibrationIsChosenByHeight checks the mapping's numbers.
    const engine::Vec2 marker = GameSystem::CourtMapPoint(ballPosition());
    EXPECT_NEAR(hud.curPosTransform->transform().localPosition().x, marker.x, 1e-3f);
    EXPECT_NEAR(hud.curPosTransform->transform().localPosition().y, marker.y, 1e-3f);
}

TEST_F(GameSystemTest, FirstBallAcceptsSwipesOneSecondAfterItAppears) {
    build();
    EXPECT_FALSE(touch->isEnabled());
    // The two waits add up to 1.05 s and bracket the one-second delay with some slack for whole
    // frames.
    simulate(0.9);
    EXPECT_FALSE(touch->isEnabled());
    simulate(0.15);
    EXPECT_TRUE(touch->isEnabled());
}

TEST_F(GameSystemTest, LogoShotIsOfferedOnlyFromAScoreOfSixteen) {
    struct Case { int score; std::set<int> allowed; bool logoExpected; };
    for (const Case& c : {Case{15, {0, 1, 2}, false}, Case{16, {0, 1, 2, 3}, true}}) {
        SCOPED_TRACE(c.score);
        build();
        score->AddScore(c.score);
        std::set<int> seen;
        // The case of 16 fails if type 3 never turns up, so the number of draws has to stay
        // generous.
        for (int i = 0; i < 120; ++i) {
            respawn();
            seen.insert(game->GetBallType());
        }
        // This rejects types outside the allowed set but does not demand that each allowed type
        // appears; only the logo shot is required, below.
        for (int type : seen) EXPECT_TRUE(c.allowed.count(type)) << type;
        EXPECT_EQ(seen.count(3) == 1, c.logoExpected);
        scene().Clear();
    }
}

TEST_F(GameSystemTest, RespawnedBallsStandOnTheirLineWithSpacedSideOffsets) {
    build();
    // 20 is past the logo threshold of 16, so both branches in the loop can be reached.
    score->AddScore(20);
    float previous = 0.0f;
    for (int i = 0; i < 150; ++i) {
        const float x = respawn();
        const int type = game->GetBallType();
        SCOPED_TRACE(testing::Message() << "ball " << i << " type " << type << " x " << x);
        ExpectNear(ballPosition(), RestingPoint(x, type), 1e-3f);
        EXPECT_EQ(hud.txBallType->text(), kLabels[type]);
        EXPECT_EQ(handler()->point, type == 0 ? 2 : 3);
        EXPECT_TRUE(handler()->isFirstBall);
        // Logo offsets stay within 0.2 of the centre, where a 0.3 gap from the previous ball may
        // be impossible, so no spacing is asked of them. They still count as the previous ball:
        // after a logo shot at 0.2, the next perimeter ball must be at -0.1 or less, or at 0.5 or
        // more.
        if (type == 3) {
            EXPECT_LE(std::fabs(x), 0.2f);
        } else {
            EXPECT_LE(std::fabs(x), 0.7f);
            EXPECT_GE(std::fabs(x - previous), 0.3f);
        }
        ExpectNear(camera->transform().position(),
                   ballPosition() + glm::normalize(Vec3{x, 0, -1}) * 3.0f + Vec3{0, 0.7f, 0}, 1e-3f);
        previous = x;
    }
}

TEST_F(GameSystemTest, RespawnWhileABallWaitsLeavesTheWaitingBallAlone) {
    build();
    waitUntilReady();
    engine::GameObject* waiting = ball();
    const Vec3 where = ballPosition();
    // With this score a fresh draw could yield any type, so an unchanged type 0 below means that
    // nothing was drawn again.
    score->AddScore(20);
    // A resume reported before the throw, again and again.
    for (int i = 0; i < 10; ++i) game->RespawnBall();
    EXPECT_EQ(ball(), waiting);
    ExpectNear(ballPosition(), where);
    EXPECT_EQ(game->GetBallType(), 0) << "the waiting ball is thrown as the type it was placed as";
    EXPECT_EQ(hud.txBallType->text(), "2-Point Shot");
    EXPECT_TRUE(touch->isEnabled());
    // Every call is logged, even when it places nothing; the single "Generate ball" stems from
    // build().
    EXPECT_EQ(logCount("Respawnball"), 10);
    EXPECT_EQ(logCount("Generate ball"), 1);
    // Once the ball has been judged the next resume places a new one.
    judge();
    game->RespawnBall();
    EXPECT_NE(ball(), nullptr);
    EXPECT_NE(ball(), waiting);
}

TEST_F(GameSystemTest, MakeBallAfterAMissRepeatsTheBallRisingIntoPlace) {
    build();
    score->AddScore(20);
    // This loop ends only because the score of 20 allows logo shots; below 16 it would run
    // forever.
    do respawn();
    while (game->GetBallType() != 3);
    waitUntilReady();
    const Vec3 restingPoint = ballPosition();
    const float x = handler()->dir.x;
    const Vec3 cameraPose = camera->transform().position();
    judge();
    // The score is now too low for a logo shot, so getting type 3 again shows that MakeBall()
    // repeats the stored type instead of drawing one.
    score->ResetScore();

    game->MakeBall();
    ASSERT_NE(ball(), nullptr);
    // A repeated ball starts one unit below its resting point and rises, while the camera already
    // stands in its final pose.
    ExpectNear(ballPosition(), restingPoint - Vec3{0, 1, 0});
    EXPECT_EQ(game->GetBallType(), 3);
    EXPECT_EQ(hud.txBallType->text(), "Logo Shot");
    EXPECT_EQ(handler()->point, 3);
    EXPECT_FLOAT_EQ(handler()->dir.x, x);
    EXPECT_FALSE(handler()->isFirstBall);
    EXPECT_FALSE(touch->isEnabled());
    ExpectNear(camera->transform().position(), cameraPose);

    // After 0.1 s the ball must be strictly between start and rest with touch still off; by 0.25 s
    // it has arrived and touch is on.
    simulate(0.1);
    EXPECT_GT(ballPosition().y, restingPoint.y - 1.0f);
    EXPECT_LT(ballPosition().y, restingPoint.y);
    EXPECT_FALSE(touch->isEnabled());
    simulate(0.15);
    ExpectNear(ballPosition(), restingPoint);
    EXPECT_TRUE(touch->isEnabled());
}

TEST_F(GameSystemTest, MakeBallWhileABallWaitsPlacesNothing) {
    build();
    engine::GameObject* waiting = ball();
    // The object count also catches a ball that was created without becoming the current one.
    const std::size_t objects = scene().objects().size();
    game->MakeBall();
    EXPECT_EQ(ball(), waiting);
    EXPECT_EQ(scene().objects().size(), objects);
    EXPECT_EQ(logCount("MakeBall"), 1);
    EXPECT_EQ(logCount("NULLBALL"), 1);
}

TEST_F(GameSystemTest, ClassicThrowGate) {
    struct Case {
        const char* name;
        int hp;
        bool autoRefill;
        bool rewardedVideo;
        int expectedDialog;  // -1: none
        bool luckyDialog;
        bool thrown;
    };
    // The first row sets both flags to show that auto refill takes precedence: the host's lucky
    // dialog is requested and no in-game dialog opens. Without auto refill, the video flag picks
    // dialog 1 over dialog 0.
    const Case cases[] = {
        {"no HP, auto refill", 0, true, true, -1, true, false},
        {"no HP, video", 0, false, true, 1, false, false},
        {"no HP, no video", 0, false, false, 0, false, false},
        {"HP left", 3, true, false, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTrace();
        Options o;
        o.rookie = true;
        o.hp = c.hp;
        build(o);
        quillfern::core::SystemState::SetAutoRefill(c.autoRefill);
        quillfern::core::SystemState::SetRewardedVideo(c.rewardedVideo);
        waitUntilReady();

        game->OnShoot({0, 300, 0});
        // A thrown ball remains the current one until it is judged, so ball() is still valid here
        // in both outcomes.
        engine::GameObject* waiting = ball();
        EXPECT_EQ(dialogs->CurrentDialog(), c.expectedDialog);
        EXPECT_EQ(hostCallCount("showLuckyRefillHPDialog"), c.luckyDialog ? 1 : 0);
        EXPECT_EQ(hostCallCount("addGamePlayHP"), c.thrown ? 1 : 0);
        EXPECT_EQ(hud.gameInfoPanel->GetComponent<engine::Animator>()->currentState() == "GameInfoHide", c.thrown);
        EXPECT_EQ(waiting->GetComponent<engine::RigidBody>()->isKinematic(), !c.thrown);
        // Creation stored 1 for the rookie, and here only an accepted throw turns it to 0. The
        // default of -1 would expose a missing key.
        EXPECT_EQ(engine().prefs().GetInt("ISROOKIE", -1), c.thrown ? 0 : 1);
        EXPECT_EQ(touch->isEnabled(), !c.thrown);
        scene().Clear();
        // Preferences outlive the scene, so the rookie flag of one case would otherwise reach the
        // next.
        engine().prefs().DeleteAll();
    }
}

TEST_F(GameSystemTest, ResultPanelVariantPlacesPerimeterShotsOnTheStraightLine) {
    Options o;
    o.classic = false;
    build(o);
    EXPECT_FALSE(hud.gameInfoPanel->activeSelf());
    step();
    EXPECT_FALSE(touch->isEnabled());
    simulate(0.1);
    EXPECT_TRUE(touch->isEnabled());
    // Even at 30 points, well past the logo threshold, this variant keeps to type 0 with no side
    // offset.
    score->AddScore(30);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(respawn(), 0.0f);
        EXPECT_EQ(game->GetBallType(), 0);
        ExpectNear(ballPosition(), RestingPoint(0, 0));
    }
    EXPECT_EQ(hud.txBallType->text(), "2-Point Shot");
}

TEST_F(GameSystemTest, SpecialBallComesAfterTheCountDownInTheResultPanelVariantOnly) {
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "result panel");
        Options o;
        o.classic = classic;
        build(o);
        std::vector<int> specials;  // which MakeBall calls made a special ball
        // Thirty calls are enough for the four specials required below: with the longest gap of 7
        // they fall on calls 7, 14, 21 and 28. The ball placed by build() is not counted.
        for (int i = 1; i <= 30; ++i) {
            judge();
            game->MakeBall();
            if (handler()->isBonusBall) specials.push_back(i);
        }
        if (classic) {
            EXPECT_TRUE(specials.empty());
        } else {
            // The count drawn at placement is 4, 5 or 6; the ball after it runs out is special,
            // and each special ball draws the next count.
            ASSERT_GE(specials.size(), 4u);
            // A count of 4 uses up calls 1 to 4 and makes call 5 special; a count of 6 gives call
            // 7.
            EXPECT_GE(specials[0], 5);
            EXPECT_LE(specials[0], 7);
            for (std::size_t i = 1; i < specials.size(); ++i) {
                EXPECT_GE(specials[i] - specials[i - 1], 5);
                EXPECT_LE(specials[i] - specials[i - 1], 7);
            }
        }
        scene().Clear();
    }
}

TEST_F(GameSystemTest, ResultPanelTutorialEndsWithTheFirstSwipeEvenWithoutHp) {
    Options o;
    o.classic = false;
    o.rookie = true;
    o.hp = 0;
    build(o);
    simulate(0.2);
    game->OnShoot({0, 300, 0});
    EXPECT_TRUE(ball()->GetComponent<engine::RigidBody>()->isKinematic());
    EXPECT_EQ(dialogs->CurrentDialog(), 0);
    // The throw itself was refused, yet the rookie flag is cleared, unlike in the classic variant,
    // where a refused throw keeps it at 1.
    EXPECT_EQ(engine().prefs().GetInt("ISROOKIE", -1), 0);
}

TEST_F(GameSystemTest, CourtMapCalibrationIsChosenByHeight) {
    struct Case { Vec3 point; engine::Vec2 expected; };
    // Heights down to and including -2.8 use the first calibration, lower ones the second; the x
    // scale is shared. For z = -6 the map y is -211.954 with the first and -185.38 with the
    // second.
    const Case cases[] = {
        {{1, 0, -6}, {28.89f, (-6 + 2.7f) * 29.38f - 115}},
        {{0, -2.8f, -6}, {0, (-6 + 2.7f) * 29.38f - 115}},
        {{-1, -2.81f, -6}, {-28.89f, (-6 + 9.5f) * 21.32f - 260}},
        {{0.5f, -4, -14}, {0.5f * 28.89f, (-14 + 9.5f) * 21.32f - 260}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 p = GameSystem::CourtMapPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.point.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.point.y;
    }
}

TEST_F(GameSystemTest, CreationRecordsARookieOnceAndReadsTheCombo) {
    // The combo is read at creation, so it has to be stored before build().
    engine().prefs().SetInt("CURCOMBO", 7);
    Options o;
    o.rookie = true;
    build(o);
    EXPECT_EQ(engine().prefs().GetInt("ISROOKIE", -1), 1);
    EXPECT_EQ(game->GetCombo(), 7);
    EXPECT_EQ(engine().time().targetFrameRate, 30);
}

}  // namespace
