/*
 * Builds small scenes of balls, floors and obstacles in a real engine, steps them by fixed ticks
 * and checks where things end up and which contact events reached whom. Probes attached to the
 * test bodies record events as the physics delivers them, and several tests compare those records
 * with the engine's trace, where the moving side comes first. A hook on the probe lets a test
 * change the scene in the middle of dispatch. The later parts check that two identical runs match
 * bit for bit, and that sleeping or idle bodies still get the contacts they should.
 */
#include "support/EngineFixture.h"

#include "engine/Collider.h"
#include "engine/PhysicsWorld.h"
#include "engine/RigidBody.h"

#include <gtest/gtest.h>
#include <ostream>

#include <functional>
#include <string>
#include <vector>

using engine::Collider;
using engine::ColliderShape;
using engine::GameObject;
using engine::RigidBody;
using engine::Vec3;

namespace {

// Records what the physics delivers to its object.
class ContactProbe : public engine::Behaviour<ContactProbe> {
public:
    std::vector<std::string> contacts;  // other object's name, in order
    std::vector<std::string> triggers;
    std::vector<engine::Collision> collisions;
    std::function<void(ContactProbe&, GameObject& other)> onEvent;

protected:
    // Records first and calls the hook last, because a hook may destroy this very object; the
    // names are copied as strings so they can still be compared after the other object is gone.
    void OnCollisionEnter(const engine::Collision& c) override {
        contacts.push_back(c.gameObject->name());
        collisions.push_back(c);
        if (onEvent) onEvent(*this, *c.gameObject);
    }
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name());
        if (onEvent) onEvent(*this, other.gameObject());
    }
};

class PhysicsTest : public EngineFixture {
protected:
    // The references point into the scene, so a Body must not be used after its object is
    // destroyed. The pointer is null for a static body, one added without a RigidBody.
    struct Body {
        GameObject& object;
        Collider& collider;
        ContactProbe& probe;
        RigidBody* body;
    };

    Body add(const std::string& name, ColliderShape shape, Vec3 pos, bool dynamic, bool awake = true) {
        GameObject& o = scene().CreateObject(name);
        // The position is set before the components are added and woken, so the body enters the
        // world in place and not at the origin.
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<Collider>(std::move(shape));
        auto& p = o.AddComponent<ContactProbe>();
        RigidBody* rb = dynamic ? &o.AddComponent<RigidBody>() : nullptr;
        if (awake) scene().FlushAwake();
        return {o, c, p, rb};
    }
    Body floor(float y = 0.0f) {
        // Box sizes are half extents: a half height of 0.5 centred at -0.5 puts the top face
        // exactly at y, so a ball of radius 0.12 rests at y + 0.12.
        auto b = add("Floor", ColliderShape::Box({10, 0.5f, 10}, {0, -0.5f, 0}), {0, y, 0}, false);
        b.object.SetTag("Basketcourt");
        return b;
    }
    Body ball(Vec3 pos, float radius = 0.12f) {
        auto b = add("Ball", ColliderShape::Sphere(radius), pos, true);
        b.object.SetTag("Ball");
        return b;
    }
    void ticks(int n) {  // whole physics ticks, one per frame
        for (int i = 0; i < n; ++i) step(engine::Time::kFixedStep);
    }
};

TEST_F(PhysicsTest, DroppedBallLandsOnceAndRestsOnTheFloor) {
    auto f = floor();
    auto b = ball({0, 1, 0});
    // The ball's centre has 0.88 to fall, from 1 to 0.12. Under gravity near 9.81 that takes about
    // 0.42 s, so at 0.2 s it has dropped only about 0.2.
    simulate(0.2);
    EXPECT_TRUE(b.probe.contacts.empty()) << "still falling at 0.2 s";
    simulate(2.8);
    ASSERT_EQ(b.probe.contacts, std::vector<std::string>{"Floor"});
    EXPECT_EQ(f.probe.contacts, std::vector<std::string>{"Ball"});
    EXPECT_NEAR(b.object.transform().position().y, 0.12f, 0.01f);
    // The velocity is the other side's relative to the receiver, hence positive for a falling
    // ball. The impact speed is about 4.1, the root of 2 * 9.81 * 0.88, which leaves room above 3.
    EXPECT_GT(b.probe.collisions[0].relativeVelocity.y, 3.0f) << "the floor comes up at the falling ball";
    EXPECT_GT(b.probe.collisions[0].normal.y, 0.9f);

    auto events = traceEvents("contact");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["object"], "Ball");  // the moving side first
    EXPECT_EQ(events[0]["tag"], "Basketcourt");
    EXPECT_EQ(events[1]["object"], "Floor");
    EXPECT_EQ(events[1]["tag"], "Ball");
}

TEST_F(PhysicsTest, BounceUsesTheLargerBouncinessAndEachReturnIsANewContact) {
    auto f = floor();
    f.collider.bounciness = 0.0f;
    auto b = ball({0, 1, 0});
    b.collider.bounciness = 0.8f;
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        ticks(1);
        landed = landed || !b.probe.contacts.empty();
        // Heights count only after the first landing, since the start height of 1 would pass the
        // check by itself. With 0.8 the first bounce returns 0.64 of the 0.88 drop, about 0.56, so
        // the centre reaches roughly 0.68; a product of the two values would be 0 and give no
        // bounce.
        if (landed) highest = std::max(highest, b.object.transform().position().y);
    }
    EXPECT_GT(highest, 0.4f) << "a dead floor must not kill a lively ball";
    EXPECT_GE(b.probe.contacts.size(), 2u);
}

TEST_F(PhysicsTest, GravityOffAndKinematicBodiesHangStill) {
    auto hanging = ball({0, 2, 0});
    hanging.body->SetUseGravity(false);
    auto held = ball({1, 2, 0});
    held.body->SetKinematic(true);
    // The impulse must neither move the kinematic body nor be saved up for its release: gravity
    // alone takes it from 2 to about 0.8 in half a second, while a kept upward push would hold it
    // above the limit of 1.
    held.body->AddImpulse({0, 5, 0});
    simulate(1.0);
    EXPECT_FLOAT_EQ(hanging.object.transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(held.object.transform().position().y, 2.0f);

    held.body->SetKinematic(false);
    simulate(0.5);
    EXPECT_LT(held.object.transform().position().y, 1.0f) << "released into gravity";
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {0.5f, 1.0f, 4.0f}) {
        auto b = ball({0, 5, 0});
        b.body->mass = mass;
        b.body->SetUseGravity(false);
        // Scaling the impulse by the mass makes the expected velocity change the same in each
        // round: at mass 4 the impulse is (8, 0, -24) and the change (2, 0, -6). The masses are
        // powers of two, so the division is exact and the trace can be compared without a
        // tolerance.
        b.body->AddImpulse(Vec3(2, 0, -6) * mass);
        EXPECT_NEAR(b.body->velocity().x, 2.0f, 1e-5f) << mass;
        EXPECT_NEAR(b.body->velocity().z, -6.0f, 1e-5f) << mass;
        ticks(5);
        // Five ticks of 0.02 s make 0.1 s, so the ball travels 0.2 along x.
        EXPECT_NEAR(b.object.transform().position().x, 2.0f * 0.1f, 1e-3f) << mass;
        scene().Destroy(&b.object);
        // Runs a frame between destroying this ball and creating the next at the same point, so
        // the two don't meet there.
        step();
    }
    auto events = traceEvents("impulse");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["dv"], (nlohmann::json{2.0f, 0.0f, -6.0f}));
}

TEST_F(PhysicsTest, TorqueActsForOnePhysicsStepOnly) {
    const float radius = 0.5f, mass = 2.0f;
    auto b = ball({0, 5, 0}, radius);
    b.body->mass = mass;
    b.body->angularDrag = 0.0f;
    // Drag is off so that the spin stays constant over the later ticks, and the cap is raised so
    // that it cannot hide a spin that is too large.
    b.body->maxAngularVelocity = 1000.0f;
    b.body->SetUseGravity(false);
    b.body->AddTorque({0, 0, 3});
    ticks(1);
    // A solid sphere has inertia 2/5 m r², here 0.4 * 2 * 0.25 = 0.2. A torque of 3 over one 0.02
    // s tick gives 0.3 rad/s; taken as an impulse it would give 15.
    const float inertia = 0.4f * mass * radius * radius;
    const float expected = 3.0f * engine::Time::kFixedStep / inertia;  // not 3 / inertia as an impulse
    EXPECT_NEAR(b.body->angularVelocity().z, expected, expected * 1e-3f);
    ticks(3);
    EXPECT_NEAR(b.body->angularVelocity().z, expected, expected * 1e-3f) << "the torque was cleared";
    auto events = traceEvents("torque");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["object"], "Ball");
    EXPECT_EQ(events[0]["value"], (nlohmann::json{0.0f, 0.0f, 3.0f}));
}

TEST_F(PhysicsTest, SpinIsCappedAtMaxAngularVelocity) {
    auto b = ball({0, 5, 0});
    b.body->SetUseGravity(false);
    b.body->AddTorque({60, 70, 80});
    ticks(1);
    // The cap applies to the length of the spin vector and not to each axis. The torque's length
    // is about 122, which on so small a ball would give far more than 7 in one tick.
    EXPECT_NEAR(glm::length(b.body->angularVelocity()), 7.0f, 1e-3f);
}

TEST_F(PhysicsTest, GameWriteTeleportsADynamicBodyAndMovedStaticsCarryTheirColliders) {
    auto f = floor();
    auto b = ball({0, 1, 0});
    simulate(1.5);
    f.object.transform().SetPosition({0, -2, 0});
    // A position written by game code must win over the simulated one. The new place is still
    // above the floor, which reaches 10 to each side, so the ball can land on it at its new height
    // of -2.
    b.object.transform().SetPosition({3, 0.5f, 0});
    ticks(1);
    EXPECT_NEAR(b.object.transform().position().x, 3.0f, 1e-4f);
    simulate(2.0);
    EXPECT_NEAR(b.object.transform().position().y, -2.0f + 0.12f, 0.01f) << "rests on the moved floor";
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
    auto& physics = engine().physics();
    const int ghost = physics.DefineLayer("Ghost", 8);
    physics.SetLayersCollide(0, ghost, false);
    // Set as (0, ghost) and read as (ghost, 0): the rule for a pair holds in both orders.
    EXPECT_FALSE(physics.LayersCollide(ghost, 0));
    floor();
    auto b = ball({0, 1, 0});
    // The layer changes after the ball was added and woken, so the filter has to follow a change
    // made on a live body.
    b.object.SetLayer(ghost);
    simulate(1.0);
    EXPECT_LT(b.object.transform().position().y, -1.0f);
    EXPECT_TRUE(b.probe.contacts.empty());
    // Bit 8 for Ghost and bit 0 for Default give 257; the unknown name adds no bit.
    EXPECT_EQ(physics.LayerMask({"Ghost", "Default", "Nope"}), (1u << 8) | 1u);
}

struct TunnelCase {
    const char* name;
    float speed;  // downward, units per second
    bool trigger;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }

// Inherits the scene helpers from the plain fixture and adds the case parameter, so the same test
// body runs once for each speed and obstacle.
class PhysicsTunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

// At the fastest speeds a ball moves more than its diameter plus the
// obstacle's thickness per sub-step, so plain discrete steps would miss it.
TEST_P(PhysicsTunnelTest, FastBallNeitherSkipsAThinTriggerNorPassesAThinRing) {
    const TunnelCase tc = GetParam();
    Body obstacle = tc.trigger
        ? add("ScoreManager", ColliderShape::Box({0.3f, 0.01f, 0.3f}), {0, 0, 0}, false)
        : add("BasketHook", ColliderShape::Capsule(0.02f, 1.0f, 0), {0, 0, 0}, false);
    // Set after the collider has been added and woken, so the switch to a trigger must take effect
    // on a live collider.
    obstacle.collider.isTrigger = tc.trigger;
    auto b = ball({0, 1.5f, 0});
    // Without gravity the ball keeps its set speed until it meets something, and nothing pulls it
    // back onto the obstacle for a second contact. At speed 80 it covers 1.6 in a 0.02 s tick,
    // more than its whole starting height of 1.5.
    b.body->SetUseGravity(false);
    b.body->SetVelocity({0, -tc.speed, 0});
    ticks(50);
    if (tc.trigger) {
        // Comparing the whole list also proves that the overlap was reported once, not again on
        // each tick or sub-step.
        EXPECT_EQ(b.probe.triggers, std::vector<std::string>{"ScoreManager"});
        EXPECT_EQ(obstacle.probe.triggers, std::vector<std::string>{"Ball"});
        EXPECT_LT(b.object.transform().position().y, -1.0f) << "a trigger never stops the ball";
        EXPECT_EQ(traceEvents("trigger").size(), 2u);
    } else {
        EXPECT_GT(b.object.transform().position().y, 0.0f) << "went through the ring";
        EXPECT_EQ(b.probe.contacts, std::vector<std::string>{"BasketHook"});
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsTunnelTest,
                         ::testing::Values(TunnelCase{"TriggerAt8", 8, true}, TunnelCase{"TriggerAt30", 30, true},
                                           TunnelCase{"TriggerAt80", 80, true}, TunnelCase{"RingAt8", 8, false},
                                           TunnelCase{"RingAt30", 30, false}, TunnelCase{"RingAt80", 80, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HandlersMayDestroyAndCreateObjectsDuringDispatch) {
    floor();
    auto b = ball({0, 0.5f, 0});
    int events = 0;  // counted here: the probe itself is gone once its object is
    b.probe.onEvent = [this, &events](ContactProbe& self, GameObject& other) {
        ++events;
        scene().Destroy(&other);
        scene().Destroy(&self.gameObject());
        // This creates and wakes an object while events are still being delivered, the hardest
        // moment for the engine's lists. It starts at x = 5, above the floor's area, so it could
        // only fall below 0 if the floor is really gone.
        add("Spawned", ColliderShape::Sphere(0.1f), {5, 1, 0}, true);
    };
    simulate(1.0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(scene().Find("Floor"), nullptr);
    EXPECT_EQ(scene().Find("Ball"), nullptr);
    ASSERT_NE(scene().Find("Spawned"), nullptr);
    EXPECT_LT(scene().Find("Spawned")->transform().position().y, 0.0f) << "falls: no floor left";
}

TEST_F(PhysicsTest, ASideWhoseColliderWasDisabledByAnEarlierHandlerIsSkipped) {
    // The box reaches 1 to each side and the ball starts at y = 0.5, so they overlap from the
    // first tick without any fall.
    auto zone = add("Zone", ColliderShape::Box({1, 1, 1}), {0, 0, 0}, false);
    zone.collider.isTrigger = true;
    auto b = ball({0, 0.5f, 0});
    b.probe.onEvent = [&](ContactProbe&, GameObject& other) {
        // The ball, as the moving side, is told first, so its handler can switch off the zone
        // before the zone's own turn. That turn must then be skipped in the trace as well as in
        // the probe.
        if (other.name() == "Zone") zone.collider.SetEnabled(false);
    };
    ticks(1);
    EXPECT_EQ(b.probe.triggers, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(zone.probe.triggers.empty());
    EXPECT_EQ(traceEvents("trigger").size(), 1u);
    zone.collider.SetEnabled(true);
    ticks(1);
    EXPECT_EQ(b.probe.triggers.size(), 2u) << "back in the world: a new overlap";
}

TEST_F(PhysicsTest, BadMeshDataIsLoggedAndCollidesWithNothing) {
    ColliderShape mesh;
    mesh.kind = ColliderShape::Kind::Mesh;
    mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    // Index 7 points past the three vertices. Such a mesh must be refused with a log line naming
    // its object, and the ball then falls through the place where it would have been.
    mesh.indices = {0, 1, 7};
    add("BrokenMesh", mesh, {0, 0, 0}, false);
    auto b = ball({0, 0.5f, 0});
    simulate(1.0);
    EXPECT_LT(b.object.transform().position().y, -1.0f);
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().front().find("BrokenMesh"), std::string::npos);
}

TEST_F(PhysicsTest, MeshAndCompoundCollidersStopABall) {
    ColliderShape mesh;
    mesh.kind = ColliderShape::Kind::Mesh;
    mesh.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    mesh.indices = {0, 2, 1, 0, 3, 2};
    add("MeshFloor", mesh, {0, 0, 0}, false);
    ColliderShape ring;
    ring.kind = ColliderShape::Kind::Compound;
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 12.0f;
        // Twelve small spheres on a circle of radius 0.23 form the ring. The first, at angle 0,
        // sits at x = 3.23 in the world, exactly under the second ball, so that ball cannot drop
        // through a gap.
        ring.children.push_back(ColliderShape::Sphere(0.02f, {0.23f * std::cos(a), 0, 0.23f * std::sin(a)}));
    }
    add("Ring", ring, {3, 1, 0}, false);
    auto onMesh = ball({0, 1, 0});
    auto onRing = ball({3 + 0.23f, 1.5f, 0});
    simulate(1.0);
    EXPECT_NEAR(onMesh.object.transform().position().y, 0.12f, 0.01f);
    ASSERT_FALSE(onRing.probe.contacts.empty());
    // Only the first contact is checked, because the ball may roll off a sphere this small and
    // touch the ring again.
    EXPECT_EQ(onRing.probe.contacts.front(), "Ring");
}

// The final state of a small scene, bit for bit.
std::vector<float> RunScene() {
    engine::Engine e;
    e.log().SetEcho(false);
    engine::Scene& s = e.scene();
    GameObject& f = s.CreateObject("Floor");
    f.AddComponent<Collider>(ColliderShape::Plane());
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
        GameObject& b = s.CreateObject("Ball" + std::to_string(i));
        // Steps of 0.3 in height keep the balls, 0.24 across, apart at the start, while steps of
        // 0.05 in x leave them nearly stacked, so they collide with each other and not just with
        // the floor.
        b.transform().SetPosition({0.05f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i), 0});
        b.AddComponent<Collider>(ColliderShape::Sphere(0.12f)).bounciness = 0.6f;
        b.AddComponent<RigidBody>();
        balls.push_back(&b);
    }
    s.FlushAwake();
    balls[0]->GetComponent<RigidBody>()->AddImpulse({1, 3, 0.5f});
    balls[1]->GetComponent<RigidBody>()->AddTorque({50, 60, 70});
    std::vector<float> out;
    // A frame of 1/30 s is about 1.67 ticks of 0.02 s, so the number of ticks varies from frame to
    // frame and the carried remainder has to repeat exactly too.
    for (int i = 0; i < 150; ++i) e.Frame(1.0f / 30.0f);
    for (auto* b : balls) {
        const Vec3 p = b->transform().position();
        const engine::Quat q = b->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneSameInputsSameResult) {
    const auto first = RunScene();
    const auto second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly on purpose: a tolerance would hide a small drift that grows with time. Both
    // runs share one process, so state left behind by the first engine would show here as well.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

// Declared ahead because the case struct names the fixture in its callback, while the fixture
// takes the case struct as its parameter.
class PhysicsRestingTest;

// A kinematic body at rest and a world with nothing awake are stepped
// lazily (the kinematic body sleeps, idle ticks skip Bullet's step): what
// touches, moves or wakes must be what it was with every step run.
struct RestingCase {
    const char* name;
    // Sets up the scene around a dynamic ball asleep on the floor at (0, 0.12, 0); returns
    // the object whose contacts are checked.
    std::function<GameObject&(PhysicsRestingTest&, GameObject& sleeper)> act;
    std::vector<std::string> expectedContacts;
    // True expects the ball to move more than 0.01, false less than 0.0001, so a case also shows
    // whether the ball was woken or left alone.
    bool sleeperMoves;
};

// Makes the protected helpers public, because the case callbacks are plain lambdas outside the
// class and could not call them otherwise.
class PhysicsRestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestingCase> {
public:
    using PhysicsTest::add;
    using PhysicsTest::scene;
    using PhysicsTest::ticks;
};

TEST_P(PhysicsRestingTest, RestingKinematicBodiesTouchAsBefore) {
    const RestingCase& c = GetParam();
    floor();
    auto sleeper = ball({0, 0.12f, 0});
    simulate(4.0);  // well past Bullet's two seconds to sleep
    const Vec3 before = sleeper.object.transform().position();
    // Drops the ball's landing on the floor, so that its record holds only what the case causes.
    sleeper.probe.contacts.clear();
    GameObject& watched = c.act(*this, sleeper.object);
    ticks(20);
    EXPECT_EQ(watched.GetComponent<ContactProbe>()->contacts, c.expectedContacts);
    const float moved = glm::length(sleeper.object.transform().position() - before);
    if (c.sleeperMoves) EXPECT_GT(moved, 0.01f);
    else EXPECT_LT(moved, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRestingTest,
    ::testing::Values(
        // Placed touching the sleeping ball and left there: an awake kinematic
        // body finds the contact and wakes it.
        RestingCase{"KinematicPlacedAgainstASleepingBall",
                    [](PhysicsRestingTest& self, GameObject&) -> GameObject& {
                        // The centres are 0.2 apart and the radii add up to 0.24, so the two
                        // overlap by 0.04. The holder also touches the floor at this height, which
                        // is why Floor is in its list.
                        auto k = self.add("Holder", ColliderShape::Sphere(0.12f), {0.2f, 0.12f, 0}, true);
                        k.body->SetKinematic(true);
                        return k.object;
                    },
                    {"Floor", "Ball"}, true},
        // Left at rest far from anything, then a static box is moved onto it.
        RestingCase{"StaticMovedOntoARestingKinematic",
                    [](PhysicsRestingTest& self, GameObject&) -> GameObject& {
                        auto k = self.add("Holder", ColliderShape::Sphere(0.12f), {3, 2, 0}, true);
                        k.body->SetKinematic(true);
                        auto box = self.add("Crate", ColliderShape::Box({0.2f, 0.2f, 0.2f}), {5, 2, 0}, false);
                        self.ticks(10);
                        // The crate's near face comes to 3.05 while the holder reaches 3.12, an
                        // overlap of 0.07. Nothing comes near the sleeping ball, so it must stay
                        // put.
                        box.object.transform().SetPosition({3.25f, 2, 0});
                        return k.object;
                    },
                    {"Crate"}, false},
        // Resting beside the sleeping ball for a while, then swept through it.
        RestingCase{"RestingKinematicSweptIntoASleepingBall",
                    [](PhysicsRestingTest& self, GameObject&) -> GameObject& {
                        auto k = self.add("Paddle", ColliderShape::Box({0.05f, 0.3f, 0.3f}), {-1, 0.3f, 0}, true);
                        k.body->SetKinematic(true);
                        self.ticks(10);
                        // The paddle's face ends at -0.05, past the ball's near side at -0.12, so
                        // it has to push the ball. Its lower edge is at y = 0, which accounts for
                        // the Floor contact.
                        k.object.transform().SetPosition({-0.1f, 0.3f, 0});
                        return k.object;
                    },
                    {"Floor", "Ball"}, true},
        // The same, carried by its parent: its own transform never changes.
        RestingCase{"RestingKinematicCarriedIntoASleepingBallByItsParent",
                    [](PhysicsRestingTest& self, GameObject&) -> GameObject& {
                        GameObject& arm = self.scene().CreateObject("Arm");
                        auto k = self.add("Paddle", ColliderShape::Box({0.05f, 0.3f, 0.3f}), {-1, 0.3f, 0}, true);
                        // The flag keeps the paddle's world position while it is attached, so it
                        // still starts at x = -1.
                        k.object.SetParent(&arm, true);
                        k.body->SetKinematic(true);
                        self.ticks(10);
                        // Moving the arm by 0.9 brings the paddle from -1 to -0.1, the same end
                        // point as in the case before. A check of the paddle's own local transform
                        // alone would miss the move and leave it asleep.
                        arm.transform().SetPosition({0.9f, 0, 0});
                        return k.object;
                    },
                    {"Floor", "Ball"}, true}),
    [](const ::testing::TestParamInfo<RestingCase>& info) { return std::string(info.param.name); });

}  // namespace
