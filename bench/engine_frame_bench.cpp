// One frame of the engine's main loop over a small scene (floor, a few static
// colliders, a few balls) against the bare Bullet step of the same world, then
// their ratio. Goal: the engine adds less than the physics step costs, i.e.
// the ratio stays below 2. Both sides re-drop their balls every 100 frames so
// that the step never idles on sleeping bodies. The bare world is set up as
// the engine sets up its own, so both step the same work: the static
// colliders asleep (Bullet refreshes no bounds of theirs), the same solver
// settings, materials and sphere flags; the time is CPU time.
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBalls = 4;
constexpr int kRedropEvery = 100;
constexpr float kBallRadius = 0.12f;
constexpr float kFriction = 0.6f;  // a collider's default

// Sizes are half extents, as btBoxShape takes them: the floor's centre at y = -0.5 with half
// height 0.5 puts its top at y = 0.
struct StaticBox {
    engine::Vec3 center, halfExtents;
};
const StaticBox kStatics[] = {
    {{0, -0.5f, 0}, {10, 0.5f, 10}},   // floor
    {{0, 3.3f, 4.2f}, {0.9f, 0.6f, 0.02f}},  // backboard
    {{0, 1.5f, 4.4f}, {0.1f, 1.5f, 0.1f}},   // post
    {{3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}},      // crate
};

// Ball 0 starts at (-0.45, 1.0, 3.6) and ball 3 at (0.45, 2.2, 3.6). The 0.3 step in x exceeds the
// 0.24 diameter, so the balls never start overlapping.
engine::Vec3 DropPoint(int i) { return {0.3f * static_cast<float>(i) - 0.45f, 1.0f + 0.4f * static_cast<float>(i), 3.6f}; }

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    e.log().SetEcho(false);
    engine::Scene& scene = e.scene();
    for (const auto& s : kStatics) {
        auto& o = scene.CreateObject("Static");
        o.transform().SetPosition(s.center);
        o.AddComponent<engine::Collider>(engine::ColliderShape::Box(s.halfExtents));
    }
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < kBalls; ++i) {
        auto& b = scene.CreateObject("Ball");
        b.transform().SetPosition(DropPoint(i));
        b.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(kBallRadius)).bounciness = 0.6f;
        // This mass and the bounciness above are repeated as literals in BM_BareBulletStep; change
        // them in both places, or the ratio compares different worlds.
        b.AddComponent<engine::RigidBody>().mass = 0.6f;
        balls.push_back(&b);
    }
    scene.FlushAwake();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRedropEvery == 0)
            for (int i = 0; i < kBalls; ++i) balls[i]->transform().SetPosition(DropPoint(i));
        e.Frame(engine::Time::kFixedStep);  // exactly one physics tick per frame
    }
}

void BM_BareBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    world.getSolverInfo().m_restitutionVelocityThreshold = 0.5f;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const auto& s : kStatics) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->getWorldTransform().setOrigin(btVector3(s.center.x, s.center.y, s.center.z));
        o->setFriction(kFriction);
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    btSphereShape sphere(kBallRadius);
    std::vector<btRigidBody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        btVector3 inertia;
        sphere.calculateLocalInertia(0.6f, inertia);
        auto rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.6f, nullptr, &sphere, inertia));
        const engine::Vec3 p = DropPoint(i);
        rb->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
        rb->setRestitution(0.6f);
        rb->setFriction(kFriction);
        rb->setDamping(0.0f, 0.05f);
        rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        rb->setCcdMotionThreshold(kBallRadius * 0.5f);
        rb->setCcdSweptSphereRadius(kBallRadius * 0.9f);
        world.addRigidBody(rb.get());
        balls.push_back(rb.get());
        objects.push_back(std::move(rb));
    }
    int frame = 0;
    const float h = engine::Time::kFixedStep / 4;
    for (auto _ : state) {
        if (++frame % kRedropEvery == 0)
            for (int i = 0; i < kBalls; ++i) {
                const engine::Vec3 p = DropPoint(i);
                balls[i]->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
                balls[i]->activate(true);
            }
        for (int i = 0; i < 4; ++i) world.stepSimulation(h, 0, h);
    }
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_BareBulletStep);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanos;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) nanos[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.nanos["BM_EngineFrame"], bare = reporter.nanos["BM_BareBulletStep"];
    if (frame > 0 && bare > 0)
        std::printf("engine frame / bare Bullet step, CPU time: %.2f (goal: below 2.00, the engine adding less than the step)\n",
                    frame / bare);
    benchmark::Shutdown();
    return 0;
}
