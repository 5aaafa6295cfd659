#include "scenes/CourtBall.h"

#include "court/FlickItemHandler.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "presentation/AutoDestroy.h"
#include "scenes/CourtGeometry.h"

namespace scenes {

namespace {

engine::GameObject& BuildGoalEffect(engine::Scene& scene) {
    auto& effect = scene.CreateTemplate("GoalEffect");
    auto& burst = effect.AddComponent<engine::ParticleSystem>();
    burst.burstCount = 60;
    burst.lifetime = 0.8f;
    burst.speed = 2.5f;
    burst.startColor = {1.0f, 0.85f, 0.2f, 1};
    burst.endColor = {1.0f, 0.3f, 0.05f, 0};
    effect.AddComponent<AutoDestroy>();
    return effect;
}

}  // namespace

BallTemplates CourtBall::Build(engine::Scene& scene) {
    BallTemplates out;
    out.goalEffect = &BuildGoalEffect(scene);

    auto& ball = scene.CreateTemplate("Ball");
    ball.SetTag("Ball");
    auto& collider = ball.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(kRadius));
    collider.bounciness = kBounce;
    collider.friction = kFriction;
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.mass = kMass;
    ball.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(kRadius),
                                            CourtGeometry::Paint(0.93f, 0.45f, 0.12f));

    auto& fire = scene.CreateObject("Fire", &ball);
    auto& flames = fire.AddComponent<engine::ParticleSystem>();
    flames.loop = true;
    flames.burstCount = 0;
    flames.ratePerSecond = 80;
    flames.lifetime = 0.4f;
    flames.speed = 0.6f;
    flames.gravity = {0, 1.5f, 0};
    fire.SetActive(false);

    auto& handler = ball.AddComponent<FlickItemHandler>();
    handler.particleGoal = out.goalEffect;
    handler.particleFire = &fire;
    out.ball = &ball;
    return out;
}

}  // namespace scenes
