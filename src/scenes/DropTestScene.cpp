/*
 * Assembles the drop test from small helpers, each adding one part to the scene. The template
 * comes before the controller that copies it, and the controller before the button whose click
 * calls it. The parts also meet through names and tags: the floor's tag is what a ball checks on
 * landing, and the controller's object name is the address it registers for host messages.
 */
#include "scenes/DropTestScene.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/DropTestBall.h"
#include "scenes/DropTestController.h"

#include <memory>

namespace scenes {

namespace {

using engine::ColliderShape;
using engine::Vec3;

std::shared_ptr<engine::Material> Coloured(engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", c);
    return m;
}

void AddCamera(engine::Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.6f, -5});
    cam.transform().LookAt({0, 1.2f, 0});
    cam.AddComponent<engine::Camera>();
}

void AddFloor(engine::Scene& scene) {
    const Vec3 half{4, 0.1f, 4};
    auto& floor = scene.CreateObject("Floor");
    floor.SetTag("Floor");
    // Lowering the centre by the half height puts the top face at y = 0, so heights elsewhere in
    // the scene are measured from the floor surface.
    floor.transform().SetPosition({0, -half.y, 0});
    floor.AddComponent<engine::Collider>(ColliderShape::Box(half)).friction = 0.8f;
    floor.AddComponent<engine::MeshRenderer>(engine::meshes::Box(half), Coloured({0.55f, 0.35f, 0.2f, 1}));
}

void AddTrigger(engine::Scene& scene) {
    auto& trigger = scene.CreateObject("Trigger");
    trigger.transform().SetPosition({0, 1.5f, 0});
    // A trigger reports the ball without stopping it. The box reaches 0.5 to each side, so a ball
    // of radius 0.12 dropped at offset 1 misses it and logs only its landing.
    trigger.AddComponent<engine::Collider>(ColliderShape::Box({0.5f, 0.02f, 0.5f})).isTrigger = true;
}

engine::GameObject& AddBallTemplate(engine::Scene& scene) {
    // Shared by the collider and the mesh, so the drawn ball matches the one that collides.
    const float radius = 0.12f;
    auto& ball = scene.CreateTemplate("Ball");
    ball.SetTag("Ball");
    ball.AddComponent<engine::Collider>(ColliderShape::Sphere(radius)).bounciness = 0.5f;
    ball.AddComponent<engine::RigidBody>().mass = 0.6f;
    ball.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(radius), Coloured({0.95f, 0.45f, 0.1f, 1}));
    ball.AddComponent<DropTestBall>();
    return ball;
}

void AddDropButton(engine::Scene& scene, DropTestController& controller) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();

    auto& button = scene.CreateObject("btDrop", &canvas);
    button.AddComponent<engine::RectTransform>(engine::Vec2{320, 140}, engine::Vec2{0.5f, 0.0f});
    button.transform().SetLocalPosition({0, 160, 0});
    button.AddComponent<engine::Image>().color = {0.2f, 0.5f, 0.9f, 1};
    auto& click = button.AddComponent<engine::Button>();
    // The click holds a handle instead of a reference, and the null check makes a click do nothing
    // once the controller is gone.
    engine::Handle<DropTestController> target(&controller);
    click.onClick.Add([target] {
        if (auto* c = target.get()) c->Drop();
    });

    auto& label = scene.CreateObject("txDrop", &button);
    label.AddComponent<engine::RectTransform>(engine::Vec2{320, 140});
    // The label covers the whole button, so it must not be a raycast target or it could take the
    // clicks meant for the button beneath.
    label.AddComponent<engine::Text>("DROP", 56).raycastTarget = false;
}

}  // namespace

void DropTestScene::Build(engine::Engine& engine, const GameSettings& settings) {
    auto& scene = engine.scene();
    AddCamera(scene);
    AddFloor(scene);
    AddTrigger(scene);
    auto& ballTemplate = AddBallTemplate(scene);

    auto& host = scene.CreateObject(settings.hostReceiverName);
    auto& controller = host.AddComponent<DropTestController>();
    controller.ballTemplate = engine::Handle<engine::GameObject>(&ballTemplate);
    AddDropButton(scene, controller);

    // Must stay last: Awake registers under the object's name, and the first drop in Start needs
    // ballTemplate already set.
    scene.FlushAwake();
}

}  // namespace scenes
