// The ball's flight handler: the launch it computes from a swipe, and the
// judgement and sounds its contacts make, with real physics.
#include "support/EngineFixture.h"

#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TouchManager.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/ParticleSystem.h"
#include "engine/RigidBody.h"
#include "host/DialogManager.h"
#include "host/JavaActivity.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using engine::ColliderShape;
using engine::Vec2;
using engine::Vec3;

// Signed angle from a to b in degrees, positive counter-clockwise. From (1, 0) to (0, 1) the cross
// product is 1 and the dot product 0, which gives 90. Both grow with the vector lengths, so the
// inputs need not be normalized.
float DegreesOff(Vec2 a, Vec2 b) {
    const float cross = a.x * b.y - a.y * b.x;
    return std::atan2(cross, glm::dot(a, b)) * 180.0f / engine::kPi;
}

// --- the launch direction and table, as pure rules ---

struct DirectionCase {
    const char* name;
    Vec2 toHoop;
    // The swipe on screen: dx to the right and dy upwards.
    float dx, dy;
    int score;
    float degreesOffLine;  // signed: positive turns towards the side vector
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class GroundDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(GroundDirectionTest, TurnsOffTheLineToTheHoopAsTheRuleSays) {
    const DirectionCase& c = GetParam();
    const Vec2 g = FlickItemHandler::GroundDirection(c.toHoop, c.dx, c.dy, c.score);
    EXPECT_NEAR(glm::length(g), 1.0f, 1e-5f);
    const Vec2 t = glm::normalize(c.toHoop);
    // The side vector is the line turned clockwise by 90 degrees, except that a line with x
    // exactly 0 takes +x whichever way it points. For (0, -1) that lies counter-clockwise of the
    // line, so the sign below is chosen from where the side vector really is.
    const Vec2 side = t.x == 0.0f ? Vec2{1, 0} : Vec2{t.y, -t.x};
    // Measured from the line towards the side vector.
    const float off = -DegreesOff(t, g) * (DegreesOff(t, side) < 0 ? 1.0f : -1.0f);
    EXPECT_NEAR(off, c.degreesOffLine, 0.01f);
}

const float kWidest = std::atan(1.0f / 3.5f) * 180.0f / engine::kPi;  // about 15.9 degrees

// With dy at 400 the expected tangent is dx / 1200, so a dx of 120 gives 0.1, about 5.7 degrees.
// The same ratio for 400 by 300 would be 400 / 900, about 24 degrees, but the turn stops at
// kWidest. Sideways and downward swipes are held to that limit too, so the ball still goes
// forward. The pairs at 59 and 61, and at scores 10 and 20, mark both sides of the two limits of
// the straight zone.
INSTANTIATE_TEST_SUITE_P(
    Swipes, GroundDirectionTest,
    ::testing::Values(
        DirectionCase{"StraightUp", {0, 1}, 0, 400, 0, 0.0f},
        DirectionCase{"StraightUpFromASlantedSpot", {-0.7f, 1}, 0, 400, 0, 0.0f},
        DirectionCase{"NearlyVerticalFliesStraightUpToTen", {0, 1}, 40, 400, 10, 0.0f},
        DirectionCase{"NearlyVerticalKeepsItsSideAtTwenty", {0, 1}, 40, 400, 20,
                      std::atan(40.0f / 1200.0f) * 180.0f / engine::kPi},
        DirectionCase{"JustInsideTheStraightZone", {0, 1}, 59, 400, 0, 0.0f},
        DirectionCase{"JustOutsideTheStraightZone", {0, 1}, 61, 400, 0,
                      std::atan(61.0f / 1200.0f) * 180.0f / engine::kPi},
        DirectionCase{"SeventeenDegreesOff", {0, 1}, 120, 400, 0, std::atan(0.1f) * 180.0f / engine::kPi},
        DirectionCase{"FlatToTheRightTurnsTheMost", {0, 1}, 400, 300, 0, kWidest},
        DirectionCase{"FlatToTheLeftTurnsTheMost", {0, 1}, -400, 300, 0, -kWidest},
        DirectionCase{"SidewaysOnlyStillGoesForward", {0.3f, 1}, 500, 0, 0, kWidest},
        DirectionCase{"DownwardSwipeCannotTurnFurther", {0, 1}, 100, -400, 0, kWidest}),
    [](const auto& info) { return std::string(info.param.name); });

// The table test above measures against a side vector it works out itself, so this one pins the
// absolute direction: with the hoop along +z, a swipe to the right must turn towards +x.
TEST(GroundDirectionTest, TheSideOfABallLookingAlongPlusZIsPlusX) {
    const Vec2 g = FlickItemHandler::GroundDirection({0, 1}, 400, 300, 0);
    EXPECT_GT(g.x, 0.0f);
    EXPECT_GT(g.y, 0.0f);
}

// Lift is the upward speed per unit of forward speed; the two speeds bound the forward part.
struct LaunchCase { int type; float lift, minSpeed, maxSpeed; };

// Types 3, 7 and -1 expect the same row, which shows that numbers outside 0 to 2 share one
// fallback, negative ones included.
TEST(LaunchTableTest, LiftAndSpeedRangePerBallType) {
    const LaunchCase cases[] = {
        {0, 1.7f, 5.08f, 5.12f},   {1, 1.4f, 6.49f, 6.51f},     {2, 1.4f, 7.208f, 7.22f},
        {3, 1.43f, 7.585f, 7.595f}, {7, 1.43f, 7.585f, 7.595f}, {-1, 1.43f, 7.585f, 7.595f},
    };
    for (const auto& c : cases) {
        const auto launch = FlickItemHandler::LaunchFor(c.type);
        EXPECT_FLOAT_EQ(launch.lift, c.lift) << "type " << c.type;
        EXPECT_FLOAT_EQ(launch.minSpeed, c.minSpeed) << "type " << c.type;
        EXPECT_FLOAT_EQ(launch.maxSpeed, c.maxSpeed) << "type " << c.type;
    }
}

// --- the court around a ball ---

std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // A short run of silence is enough, because the tests tell clips apart by name in the trace
    // and never by their samples.
    clip->samples.assign(64, 0.0f);
    return clip;
}

// Puts a ball in flight without a GameSystem: the sound, score and goal effect objects stand
// ready, and each test adds the surfaces it needs. ball_ is the ball made last, and body() and
// dropOn() act on that one.
class FlightFixture : public EngineFixture {
protected:
    FlightFixture() {
        auto [soundObject, source, sound] = make<engine::AudioSource, SoundManager>("SoundManager");
        sound._Audiosource = &source;
        // Each clip gets a name of its own, since volumesOf() picks out sounds by that name.
        sound._BallFickingSound = Clip("release");
        sound._BallBounceSound = Clip("bounce");
        sound._RingHittingSound = Clip("ring");
        sound._BoardHittingSound = Clip("board");
        sound._goalSound = Clip("goal");

        auto [resultsObject, results, score] = make<ShootResultManager, ScoreManager>("Results");
        score_ = &score;
        (void)results;

        // A template is not part of the visible scene; the goal effect tests look for the copy
        // made from it.
        auto [goal, burst] = makeTemplate<engine::ParticleSystem>("GoalEffect");
        (void)burst;
        goalTemplate_ = &goal;
    }

    engine::GameObject& solid(const char* name, const char* tag, Vec3 at, Vec3 half, float bounce = 0.0f) {
        auto& o = scene().CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        // The box takes half sizes, so its top is at.y + half.y: centre -0.5 with half height 0.5
        // puts the surface at 0.
        o.AddComponent<engine::Collider>(ColliderShape::Box(half)).bounciness = bounce;
        scene().FlushAwake();
        return o;
    }
    engine::GameObject& trigger(const char* tag, Vec3 at) {
        auto& o = scene().CreateObject("Trigger");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        // A thin slab, 0.1 high, that the ball falls through. The object's name is fixed to
        // "Trigger", so only the tag passed in can make it count as a score.
        o.AddComponent<engine::Collider>(ColliderShape::Box({0.3f, 0.05f, 0.3f})).isTrigger = true;
        scene().FlushAwake();
        return o;
    }
    // A falling ball, placed as GameSystem would describe it.
    FlickItemHandler& ball(Vec3 at, Vec3 placement = {0, 0, -1}, int points = 3) {
        auto& o = scene().CreateObject("Ball");
        o.SetTag("Ball");
        o.transform().SetPosition(at);
        o.AddComponent<engine::Collider>(ColliderShape::Sphere(0.12f));
        o.AddComponent<engine::RigidBody>();
        auto& handler = o.AddComponent<FlickItemHandler>();
        handler.particleGoal = goalTemplate_;
        // The effect and the placement are given before FlushAwake, so the handler is fully
        // described before it first runs.
        handler.Setup(placement, points);
        scene().FlushAwake();
        // Replaces the earlier ball for the helpers only; the old object stays in the scene.
        ball_ = &o;
        return handler;
    }
    // Needs a ball made by ball() first, since ball_ starts out null.
    engine::RigidBody& body() { return *ball_->GetComponent<engine::RigidBody>(); }
    // Puts the ball just above `surfaceTop` moving down, so it touches within a tick or two.
    void dropOn(float surfaceTop) {
        // The centre starts 0.2 above the surface and the radius is 0.12, so the gap is 0.08; at 4
        // units a second it closes in about 0.02 seconds. The drop is at x and z 0, so the surface
        // must lie under that point.
        body().transform().SetPosition({0, surfaceTop + 0.2f, 0});
        body().SetVelocity({0, -4, 0});
        steps(3);
        // Away from it again, so the next drop is a new contact.
        body().transform().SetPosition({0, surfaceTop + 2.0f, 0});
        // Stops the ball as well, so that it does not carry its old speed back to the surface.
        body().SetVelocity({0, 0, 0});
        step();
    }

    std::vector<float> volumesOf(const std::string& clip) const {
        std::vector<float> out;
        // Sounds come out in the order played. One that the sound layer silenced leaves no entry,
        // so the size of the list counts audible sounds.
        for (auto& e : traceEvents("sound"))
            if (e.value("clip", "") == clip) out.push_back(e.value("volume", 0.0f));
        return out;
    }
    int logCount(const std::string& text) const {
        int n = 0;
        // Whole lines are compared, so "Goal" does not match a longer message containing that
        // word.
        for (auto& line : logLines()) n += line == text;
        return n;
    }

    ScoreManager* score_ = nullptr;
    engine::GameObject* goalTemplate_ = nullptr;
    engine::GameObject* ball_ = nullptr;
};

using FlightContactTest = FlightFixture;

TEST_F(FlightContactTest, SuccessiveFloorBouncesPassFallingVolumeFactors) {
    solid("MAIN_GROUND_01", "Untagged", {0, -0.5f, 0}, {3, 0.5f, 3});
    auto& handler = ball({0, 2, 0});
    // Five drops take 20 frames. They must fit within the second that the ball lives on after its
    // first floor contact, because the handler is read at the end.
    for (int i = 0; i < 5; ++i) dropOn(0.0f);
    // The sound layer plays factors above zero and silences the rest; the
    // factor itself keeps falling by 0.1 per contact.
    const auto volumes = volumesOf("bounce");
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_NEAR(volumes[0], 0.3f, 1e-5f);
    EXPECT_NEAR(volumes[1], 0.2f, 1e-5f);
    EXPECT_NEAR(volumes[2], 0.1f, 1e-5f);
    // The factor starts at 0.3 and falls after each contact: 0.3, 0.2, 0.1, 0 and -0.1 are passed
    // on, which leaves -0.2.
    EXPECT_EQ(handler.mfbouncecounter, -0.2f);
    // Five contacts but one judgement: only the first floor contact decides the shot.
    EXPECT_EQ(logCount("Miss"), 1);
}

TEST_F(FlightContactTest, EveryFloorKindJudgesAMiss) {
    struct Case { const char* name; const char* tag; };
    // The first floor is known by its tag and the other three by name alone, as they are untagged.
    const Case cases[] = {{"Court", "Basketcourt"}, {"MAIN_GROUND_01", "Untagged"},
                          {"Stairs_01", "Untagged"}, {"MainSpeaker", "Untagged"}};
    float y = 0;
    for (const auto& c : cases) {
        clearTrace();
        solid(c.name, c.tag, {0, y - 0.5f, 0}, {3, 0.5f, 3});
        // Each case needs a fresh ball, because one that has been judged would not report a second
        // miss.
        ball({0, y + 1, 0});
        dropOn(y);
        EXPECT_EQ(logCount("Miss"), 1) << c.name;
        EXPECT_EQ(volumesOf("bounce").size(), 1u) << c.name;
        y += 20.0f;  // each case on a floor of its own
    }
}

TEST_F(FlightContactTest, RingKindsSoundAndDoNotJudge) {
    solid("Rim", "BasketRing", {0, -0.5f, 0}, {3, 0.5f, 3});
    // The rim is recognised by its tag and the hook by its name; the hook's top is at 20, well
    // clear of the first surface.
    solid("BasketHook", "Untagged", {0, 19.5f, 0}, {3, 0.5f, 3});
    auto& handler = ball({0, 2, 0});
    dropOn(0.0f);
    body().transform().SetPosition({0, 21, 0});
    step();
    dropOn(20.0f);
    EXPECT_EQ(volumesOf("ring").size(), 2u);
    // The ball must stay open to judgement, since a shot may still drop in or miss after touching
    // the ring.
    EXPECT_FALSE(handler.isJudged);
    EXPECT_EQ(logCount("Miss"), 0);
}

// The frame sounds once, and not at all after the board; the board every time.
TEST_F(FlightContactTest, BoardSoundsEveryTimeAndTheFrameAtMostOnce) {
    struct Case { const char* name; const char* sequence; int boardSounds; };
    // F is a drop on the frame and B one on the board. "FF" gives 1 because the second frame
    // contact is silent, "BF" gives 1 because the board came first, and "FBB" gives 1 + 2 = 3.
    const Case cases[] = {
        {"FrameTwice", "FF", 1},
        {"BoardThenFrame", "BF", 1},
        {"FrameThenBoardTwice", "FBB", 3},
        {"BoardThrice", "BBB", 3},
    };
    for (const auto& c : cases) {
        clearTrace();
        // The address difference is the index of the case, so the bases are 0, 40, 80 and 120 and
        // no ball meets another case's surfaces.
        const float base = 40.0f * static_cast<float>(&c - cases);
        solid("MAIN_BASKET_HOOP_FRAM", "Untagged", {0, base - 0.5f, 0}, {3, 0.5f, 3});
        solid("Board", "BackBoard", {0, base + 9.5f, 0}, {3, 0.5f, 3});
        ball({0, base + 2, 0});
        // The frame's top is at base and the board's at base + 10, so each letter picks the height
        // to drop on.
        for (const char* s = c.sequence; *s; ++s) dropOn(*s == 'F' ? base : base + 10.0f);
        EXPECT_EQ(static_cast<int>(volumesOf("board").size()), c.boardSounds) << c.name;
        // A frame contact that sounds also logs "Board", so the log and the sound counts must
        // agree.
        EXPECT_EQ(logCount("Board"), c.boardSounds) << c.name;
    }
}

TEST_F(FlightContactTest, AGoalThenTheFloorIsReportedOnceAsAGoal) {
    trigger("ScoreObject", {0, 1, 0});
    solid("MAIN_GROUND_01", "Basketcourt", {0, -0.5f, 0}, {3, 0.5f, 3});
    // The ball starts above the trigger at height 1 and falls through it to the floor at 0, so the
    // goal comes first.
    ball({0, 1.6f, 0}, {0, 0, -1}, 3);
    simulate(1.0);
    EXPECT_EQ(logCount("Goal"), 1);
    EXPECT_EQ(logCount("Miss"), 0);
    EXPECT_EQ(score_->GetScore(), 3);
    // The floor still sounds after a goal; only its judgement is dropped.
    EXPECT_EQ(volumesOf("bounce").size(), 1u);
}

TEST_F(FlightContactTest, TheFloorThenATriggerIsReportedOnceAsAMiss) {
    solid("MAIN_GROUND_01", "Basketcourt", {0, -0.5f, 0}, {3, 0.5f, 3});
    auto& handler = ball({0, 0.3f, 0});
    // The limit of 30 frames makes a missing floor contact fail at the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 30 && !handler.isJudged; ++i) step();
    ASSERT_TRUE(handler.isJudged);
    // A trigger brought onto the ball afterwards does not count.
    trigger("ScoreObject", handler.transform().position());
    steps(3);
    EXPECT_EQ(logCount("Miss"), 1);
    EXPECT_EQ(logCount("Goal"), 0);
    // No object was created either, so the refused goal did not show its effect.
    EXPECT_FALSE(traceEvents("create").size() > 0);
}

TEST_F(FlightContactTest, TriggersCountByTagOrNameOnly) {
    struct Case { const char* name; const char* tag; bool goal; };
    // Either the tag or the name is enough, and both must match in case: the last pair differs
    // only in its capitals.
    const Case cases[] = {{"Trigger", "ScoreObject", true}, {"ScoreManager", "Untagged", true},
                          {"Trigger", "Untagged", false}, {"scoremanager", "scoreobject", false}};
    float y = 0;
    for (const auto& c : cases) {
        clearTrace();
        // Built by hand because trigger() always uses the same name, and here the name is under
        // test.
        auto& t = scene().CreateObject(c.name);
        t.SetTag(c.tag);
        t.transform().SetPosition({0, y, 0});
        t.AddComponent<engine::Collider>(ColliderShape::Box({0.3f, 0.05f, 0.3f})).isTrigger = true;
        scene().FlushAwake();
        ball({0, y + 0.5f, 0});
        steps(12);
        EXPECT_EQ(logCount("Goal"), c.goal ? 1 : 0) << c.name << "/" << c.tag;
        y += 20.0f;
    }
}

TEST_F(FlightContactTest, ASpecialBallScoresFivePointsWhateverItsType) {
    trigger("ScoreObject", {0, 1, 0});
    auto& handler = ball({0, 1.6f, 0}, {0, 0, -1}, 2);
    // Called after Setup, so the 2 points given there are overridden: the score reads 5.
    handler.SetSpecialBall();
    steps(12);
    EXPECT_EQ(score_->GetScore(), 5);
}

// A goal that touched nothing but the net bursts twice as thick and whiter;
// the goal effect is still the one traced object either way.
TEST_F(FlightContactTest, ASwishBurstsBrighterThanAGoalOffTheRing) {
    struct Case { const char* name; bool ringFirst; std::size_t particles; float blue; };
    auto* burst = goalTemplate_->GetComponent<engine::ParticleSystem>();
    const std::size_t count = static_cast<std::size_t>(burst->burstCount);
    // The expected values come from the template, so they follow its settings. A swish doubles the
    // burst count and raises blue to 0.85, while a goal off the ring keeps both as they are.
    const Case cases[] = {{"Swish", false, 2 * count, 0.85f}, {"RimIn", true, count, burst->startColor.b}};
    float y = 0;
    for (const auto& c : cases) {
        clearTrace();
        trigger("ScoreObject", {0, y + 1, 0});
        auto& handler = ball({0, y + 1.6f, 0});
        if (c.ringFirst) {
            // The rim's top is at y + 10, far above the trigger, so the ball can touch it without
            // passing through the goal.
            solid("Rim", "BasketRing", {0, y + 9.5f, 0}, {3, 0.5f, 3});
            dropOn(y + 10.0f);
            // Back above the trigger, now with a ring contact on record, so the goal that follows
            // is no swish.
            body().transform().SetPosition({0, y + 1.6f, 0});
        }
        steps(12);
        ASSERT_TRUE(handler.isJudged) << c.name;
        ASSERT_EQ(traceEvents("create").size(), 1u) << c.name;
        engine::ParticleSystem* shown = nullptr;
        // The template and its copy share a name, so templates are skipped, and so are objects
        // already due for destruction.
        for (const auto& o : scene().objects())
            if (o->name() == "GoalEffect" && !o->isTemplate() && !o->destroyPending())
                shown = o->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(shown->particles().size(), c.particles) << c.name;
        EXPECT_FLOAT_EQ(shown->startColor.b, c.blue) << c.name;
        // Removes this case's effect, so that the next search can find only its own.
        scene().Destroy(&shown->gameObject());
        step();
        y += 30.0f;
    }
}

TEST_F(FlightContactTest, TheGoalEffectAppearsOneUnitFromTheTriggerTowardsTheThrower) {
    trigger("ScoreObject", {1, 1, 2});
    ball({1, 1.6f, 2}, {0.7f, 0, -1});
    steps(12);
    const auto created = traceEvents("create");
    ASSERT_EQ(created.size(), 1u);
    // The placement points from the hoop to the thrower. (0.7, 0, -1) has length 1.22, so the step
    // is about (0.57, 0, -0.82) and the effect appears near (1.57, 1, 1.18).
    const Vec3 expected = Vec3{1, 1, 2} + glm::normalize(Vec3{0.7f, 0, -1});
    const auto pos = created[0]["pos"];
    EXPECT_NEAR(pos[0].get<float>(), expected.x, 1e-4f);
    EXPECT_NEAR(pos[1].get<float>(), expected.y, 1e-4f);
    EXPECT_NEAR(pos[2].get<float>(), expected.z, 1e-4f);
}

TEST_F(FlightContactTest, TheBallGoesOneSecondAfterItsFirstFloorContact) {
    solid("MAIN_GROUND_01", "Basketcourt", {0, -0.5f, 0}, {3, 0.5f, 3});
    auto& handler = ball({0, 0.3f, 0});
    // The handle turns false when the handler is destroyed. The plain reference would dangle by
    // then, so only the handle is read after the waits.
    engine::Handle<FlickItemHandler> alive(&handler);
    while (!handler.isJudged) step();
    // The waits of 0.9 and then 1.1 seconds in total bracket the one-second delay.
    simulate(0.9);
    EXPECT_TRUE(alive);
    simulate(0.2);
    EXPECT_FALSE(alive);
}

// --- the launch, from the court's first ball ---

class FlightLaunchTest : public FlightFixture {
protected:
    FlightLaunchTest() {
        auto& prefab = scene().CreateTemplate("Ball");
        prefab.SetTag("Ball");
        prefab.AddComponent<engine::Collider>(ColliderShape::Sphere(0.12f));
        // Deliberately heavy compared with the speeds expected later, so a launch that depended on
        // mass would fall outside their range.
        prefab.AddComponent<engine::RigidBody>().mass = 3.0f;
        prefab.AddComponent<FlickItemHandler>();
        auto& hoop = scene().CreateObject("Hoop");
        auto [controller, game, touch] = make<GameSystem, TouchManager>("GameSystem");
        // Set before the first frame runs, as the game makes its first ball from this template.
        game.ballPrefab = &prefab;
        game.hoop = &hoop;
        game_ = &game;
        touch_ = &touch;
        simulate(1.1);  // the first ball is ready
    }
    // The ball here comes from the GameSystem and not from ball(), so ball_ stays null and tests
    // go through this instead of body(). A ball must be waiting.
    FlickItemHandler& waiting() { return *game_->GetBall()->GetComponent<FlickItemHandler>(); }

    GameSystem* game_ = nullptr;
    TouchManager* touch_ = nullptr;
};

TEST_F(FlightLaunchTest, AStraightSwipeLaunchesAPerimeterShotAlongTheLineToTheHoop) {
    ASSERT_NE(game_->GetBall(), nullptr);
    ASSERT_TRUE(touch_->isEnabled());
    auto& handler = waiting();
    auto& rb = *handler.GetComponent<engine::RigidBody>();
    // Forgets what the setup traced, so that the sound and torque counts below belong to this shot
    // alone.
    clearTrace();
    handler.OnShoot({0, 500, 0});
    // Until the shot the ball is held kinematic; the launch hands it to physics and turns swipe
    // input off.
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_TRUE(rb.useGravity());
    EXPECT_FALSE(touch_->isEnabled());
    // The velocity change does not depend on the mass: u times a speed in range.
    const Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    // The first ball uses the row for type 0: forward speed between 5.08 and 5.12 and lift 1.7, so
    // it rises at about 8.64 to 8.70.
    EXPECT_NEAR(v.y / v.z, 1.7f, 1e-4f);
    EXPECT_GE(v.z, 5.08f - 1e-4f);
    EXPECT_LE(v.z, 5.12f + 1e-4f);
    EXPECT_EQ(volumesOf("release").size(), 1u);

    const auto torques = traceEvents("torque");
    ASSERT_EQ(torques.size(), 1u);
    // Each axis gets a whole number from 50 to 99, checked separately because the values are
    // random.
    for (int i = 0; i < 3; ++i) {
        const float t = torques[0]["value"][i].get<float>();
        EXPECT_GE(t, 50.0f);
        EXPECT_LT(t, 100.0f);
        EXPECT_EQ(t, std::floor(t));
    }
    // A torque changes the spin only when physics next runs, so one step is needed before reading
    // it.
    step();
    EXPECT_GT(glm::length(rb.angularVelocity()), 0.0f);
}

TEST_F(FlightLaunchTest, ASwipeThatIsNotANumberIsThrownStraightWithAnError) {
    auto& handler = waiting();
    auto& rb = *handler.GetComponent<engine::RigidBody>();
    // The bad number must not reach the velocity, where it would spread to the ball's position;
    // the swipe is treated as straight.
    handler.OnShoot({std::nanf(""), 300, 0});
    const Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y / v.z, 1.7f, 1e-4f);
    const auto lines = logLines();
    // Searching backwards from position 0 can match only at the start, so this counts lines that
    // begin with the prefix, and exactly one is expected.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("error: FlickItemHandler", 0) == 0; }),
              1);
}

TEST_F(FlightLaunchTest, AFlatSwipeTurnsTheLaunchAtMostSixteenDegrees) {
    auto& handler = waiting();
    auto& rb = *handler.GetComponent<engine::RigidBody>();
    handler.OnShoot({-400, 300, 0});
    const Vec3 v = rb.velocity();
    // x is negated so that a turn to the left comes out positive and can be compared with kWidest
    // directly.
    const float off = std::atan2(-v.x, v.z) * 180.0f / engine::kPi;
    EXPECT_NEAR(off, kWidest, 0.01f);  // a leftward swipe turns to -x
}

// The result-panel variant checks the HP on the first ball of a run itself.
struct HpCase {
    const char* name;
    int hp;
    // autoRefill and rewardedVideo matter only when the HP check runs and finds none left.
    bool firstBall, autoRefill, rewardedVideo;
    bool launched;
    int dialog;           // the no-HP dialog opened, -1 for none
    const char* hostOp;   // the host call made, or nullptr
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HpCase& c, std::ostream* os) { *os << c.name; }

// The launch fixture is already a test class, so only the parameter interface is added here.
class FlightHpGateTest : public FlightLaunchTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(FlightHpGateTest, TheResultPanelVariantGatesTheFirstBall) {
    const HpCase& c = GetParam();
    auto [livesObject, lives, bridge] = make<quillfern::core::LifeManager, quillfern::core::JavaActivity>("Host");
    (void)livesObject;
    (void)bridge;
    // The host objects join after the first ball exists, so the handler has to find them at the
    // moment of the swipe.
    lives.HpNumSync(c.hp);
    auto [dialogsObject, dialogs] = make<quillfern::core::DialogManager>("Dialogs");
    for (const char* name : {"NoVideoDialog", "VideoDialog"})
        scene().CreateObject(name, &dialogsObject).SetActive(false);
    quillfern::core::SystemState::SetAutoRefill(c.autoRefill);
    quillfern::core::SystemState::SetRewardedVideo(c.rewardedVideo);

    // Also switched after the ball was made, so the cases hold only if the variant is read when
    // the shot is taken.
    GameSystem::SelectVariant(false);
    auto& handler = waiting();
    handler.isFirstBall = c.firstBall;
    auto& rb = *handler.GetComponent<engine::RigidBody>();
    // Setting up the HP and dialogs may have traced calls of its own; from here on only the shot's
    // calls are left.
    clearTrace();
    handler.OnShoot({0, 500, 0});

    // A refused ball stays kinematic, and input stays on so that the player can swipe again.
    EXPECT_EQ(!rb.isKinematic(), c.launched);
    EXPECT_EQ(touch_->isEnabled(), !c.launched) << "swipe input stays on when refused";
    EXPECT_EQ(dialogs.CurrentDialog(), c.dialog);
    std::vector<std::string> ops;
    for (auto& e : traceEvents("host_call")) ops.push_back(e.value("op", ""));
    if (c.hostOp) {
        // Compares the whole list, so a second host call would fail the case as surely as a wrong
        // one.
        EXPECT_EQ(ops, std::vector<std::string>{c.hostOp});
    } else {
        EXPECT_TRUE(ops.empty());
    }
}

// With no HP, auto refill goes first: the first case has video on as well, yet the host is asked
// and no dialog opens. Without refill, video decides between dialogs 1 and 0. With 3 HP the ball
// flies and one host call spends the HP. The last case also has 0 HP, but a later ball flies
// without any call.
INSTANTIATE_TEST_SUITE_P(
    Variants, FlightHpGateTest,
    ::testing::Values(HpCase{"NoHpAutoRefillAsksTheHost", 0, true, true, true, false, -1, "ShowLuckyDialog"},
                      HpCase{"NoHpWithVideoOpensDialogOne", 0, true, false, true, false, 1, nullptr},
                      HpCase{"NoHpWithoutVideoOpensDialogZero", 0, true, false, false, false, 0, nullptr},
                      HpCase{"HpLeftSpendsOne", 3, true, false, false, true, -1, "AddGamePlayHp"},
                      HpCase{"LaterBallsAreNotChecked", 0, false, false, false, true, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
