#include "scenes/CourtBall.h"

#include "court/BallCue.h"
#include "court/FlickItemHandler.h"
#include "court/GoalStreak.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RigidBody.h"
#include "engine/TextMesh.h"
#include "engine/Scene.h"
#include "presentation/AutoDestroy.h"
#include "scenes/CourtGeometry.h"

namespace scenes {

namespace {

engine::GameObject& BuildGoalEffect(engine::Scene& scene) {
    auto& effect = scene.CreateTemplate("GoalEffect");
    auto& burst = effect.AddComponent<engine::ParticleSystem>();
    // All sixty start together; at 2.5 units a second for 0.8 seconds, speed alone carries each
    // about 2 units.
    burst.burstCount = 60;
    burst.lifetime = 0.8f;
    burst.speed = 2.5f;
    burst.startColor = {1.0f, 0.85f, 0.2f, 1};
    // Zero alpha at the end makes the sparks fade out instead of vanishing abruptly.
    burst.endColor = {1.0f, 0.3f, 0.05f, 0};
    effect.AddComponent<AutoDestroy>();
    return effect;
}

}  // namespace

engine::RigidBody& CourtBall::AddBody(engine::GameObject& ball) {
    auto& collider = ball.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(kRadius));
    collider.bounciness = kBounce;
    collider.friction = kFriction;
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.mass = kMass;
    // Drawn at the collider's radius, so the visible surface is the one that touches the court.
    ball.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(kRadius),
                                            CourtGeometry::Paint(0.93f, 0.45f, 0.12f));
    return body;
}

namespace {

struct FlameLook {
    float rate, lifetime, speed, size, lift;
    engine::Color start, end;
};

// Flames that stream upward from their object for as long as it is active.
void AddFlames(engine::GameObject& o, const FlameLook& look) {
    auto& flames = o.AddComponent<engine::ParticleSystem>();
    flames.loop = true;
    flames.burstCount = 0;
    flames.ratePerSecond = look.rate;
    flames.lifetime = look.lifetime;
    flames.speed = look.speed;
    flames.size = look.size;
    flames.gravity = {0, look.lift, 0};
    flames.startColor = look.start;
    flames.endColor = look.end;
}

}  // namespace

BallTemplates CourtBall::Build(engine::Scene& scene) {
    BallTemplates out;
    out.goalEffect = &BuildGoalEffect(scene);

    auto& ball = scene.CreateTemplate("Ball");
    ball.SetTag("Ball");
    AddBody(ball);

    // Big, bright and quick to rise, so the flames clear the ball and read
    // over the dark pole behind it.
    auto& fire = scene.CreateObject("Fire", &ball);
    AddFlames(fire, {140, 0.55f, 0.9f, 0.14f, 2.6f, {1.0f, 0.92f, 0.35f, 1}, {0.95f, 0.15f, 0.02f, 0}});
    // What a special ball is worth, over it while it waits.
    auto& tagObject = scene.CreateObject("SpecialBallTag", &fire);
    tagObject.transform().SetLocalPosition({0, kRadius + 0.2f, 0});
    auto& tag = tagObject.AddComponent<engine::TextMesh>(std::string("5 PTS"));
    tag.color = {1.0f, 0.86f, 0.2f, 1};
    tag.characterSize = 0.13f;
    fire.SetActive(false);

    // A streak's heat: the special ball's flames in a deeper red, emitting
    // nothing until GoalStreak turns them up.
    AddFlames(scene.CreateObject(GoalStreak::kHeatName, &ball),
              {0, 0.5f, 0.8f, GoalStreak::HeatSize(GoalStreak::kCalloutFrom), 2.2f, {1.0f, 0.7f, 0.2f, 1},
               {0.8f, 0.05f, 0.0f, 0}});

    auto& handler = ball.AddComponent<FlickItemHandler>();
    handler.particleGoal = out.goalEffect;
    handler.particleFire = &fire;
    ball.AddComponent<BallCue>().tag = &tag;
    out.ball = &ball;
    return out;
}

}  // namespace scenes
