#pragma once
// The ball template of the shooting court and the goal effect it spawns:
// a sphere tagged "Ball" with a rigid body, its FlickItemHandler, and an
// inactive fire effect as a child that a special ball switches on.
//
// The mass is chosen for the spin, not the flight: the launch's velocity
// does not depend on it, but its torque of 50 to 100 per axis, applied for
// one physics step, gives a spin of a few turns per second at this mass and
// radius, as a real throw has.
//
// Called once by the scene builder before the first frame; the templates
// live as long as the scene.
namespace engine {
class GameObject;
class RigidBody;
class Scene;
}  // namespace engine

namespace scenes {

struct BallTemplates {
    engine::GameObject* ball = nullptr;
    engine::GameObject* goalEffect = nullptr;
};

class CourtBall {
public:
    static constexpr float kRadius = 0.12f;
    static constexpr float kMass = 56.0f;
    static constexpr float kBounce = 0.0f;  // the court's surfaces decide how the ball bounces
    static constexpr float kFriction = 0.6f;

    static BallTemplates Build(engine::Scene& scene);
    // The ball's sphere: its collider, rigid body and drawn mesh, as every
    // ball of the game has them (the arcade's ball too). Returns the body.
    static engine::RigidBody& AddBody(engine::GameObject& ball);
};

}  // namespace scenes
