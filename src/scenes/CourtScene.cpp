#include "scenes/CourtScene.h"

#include "court/BallRotation.h"
#include "court/BasketHandler.h"
#include "court/CameraControl.h"
#include "court/GameResultPanel.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TouchManager.h"
#include "court/TutorialManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "scenes/CourtBall.h"
#include "scenes/CourtGeometry.h"
#include "scenes/CourtHud.h"
#include "scenes/ExceptScriptSetup.h"
#include "scenes/HostPanels.h"
#include "scenes/PresentationSetup.h"
#include "scenes/ResultPanelUi.h"

namespace scenes {

namespace {

using engine::Vec3;

void BuildCamera(engine::Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // Where the first ball's placement will put it; GameSystem moves it per ball.
    cam.transform().SetPosition(CourtGeometry::kHoopPosition + Vec3{0, 0.7f, -9.0f});
    cam.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    cam.AddComponent<CameraControl>();
}

// Props that move on their own: a display ball tumbling on its stand, a
// banner swinging above the stands, and a marker that circles the ring on
// the pointer's side. None has a collider, so none can deflect a throw.
void BuildProps(engine::Scene& scene, const CourtParts& court) {
    using C = CourtGeometry;
    const float floorY = C::kHoopPosition.y - C::kFloorDepth;
    auto& props = scene.CreateObject("Props");

    auto& stand = scene.CreateObject("DisplayStand", &props);
    stand.transform().SetPosition(C::kHoopPosition + Vec3{-4.0f, -C::kFloorDepth + 0.5f, 1.5f});
    stand.AddComponent<engine::MeshRenderer>(engine::meshes::Cylinder(0.25f, 1.0f), C::Paint(0.3f, 0.3f, 0.32f));
    auto& display = scene.CreateObject("DisplayBall", &props);
    display.transform().SetPosition(C::kHoopPosition + Vec3{-4.0f, -C::kFloorDepth + 1.3f, 1.5f});
    display.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(CourtBall::kRadius * 2.0f),
                                               C::Paint(0.93f, 0.45f, 0.12f));
    display.AddComponent<BallRotation>()._IsEnvironMentRotation = false;

    auto& banner = scene.CreateObject("Banner", &props);
    banner.transform().SetPosition({C::kHoopPosition.x + 6.0f, floorY + 8.0f, C::kCourtFront - 1.0f});
    banner.AddComponent<engine::MeshRenderer>(engine::meshes::Box({1.2f, 0.05f, 0.05f}), C::Paint(0.9f, 0.8f, 0.1f));
    auto& swing = banner.AddComponent<BallRotation>();
    swing._IsEnvironMentRotation = true;
    swing._RotationSpeed = 40;

    auto& cursor = scene.CreateObject("RingCursor", &props);
    cursor.transform().SetPosition(court.ring->transform().position() + Vec3{0, 0, -0.6f});
    cursor.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(0.05f), C::Paint(1.0f, 0.9f, 0.3f, 0.8f));
    auto& circling = cursor.AddComponent<BasketHandler>();
    circling.target = court.ring;
    circling.fRadius = 0.6f;
}

}  // namespace

void CourtScene::Build(engine::Engine& engine, const GameSettings& settings) {
    GameSystem::SelectVariant(settings.variant == Variant::Classic);
    auto& scene = engine.scene();

    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& services = scene.CreateObject("Services");
    const PresentationObjects presentation = PresentationSetup::Build(engine, &services, canvasObject);
    HostPanels::Build(engine, settings, canvasObject);

    const CourtParts court = CourtGeometry::Build(scene);
    const BallTemplates templates = CourtBall::Build(scene);
    BuildCamera(scene);

    auto& controller = scene.CreateObject("GameSystem");
    auto& game = controller.AddComponent<GameSystem>();
    game.ballPrefab = templates.ball;
    game.hoop = court.hoop;
    controller.AddComponent<TouchManager>();
    auto& results = controller.AddComponent<ShootResultManager>();
    auto& score = controller.AddComponent<ScoreManager>();
    auto& tutorial = controller.AddComponent<TutorialManager>();

    const CourtHud::Elements hud = CourtHud::Build(scene, canvasObject, CourtGeometry::kHoopPosition);
    CourtHud::Wire(hud, game, score, results, tutorial);
    if (settings.variant == Variant::ResultPanel)
        results.gameResultPanel = ResultPanelUi::Build(scene, canvasObject, presentation.localization).panel;
    BuildProps(scene, court);
    if (settings.framework == Framework::ExceptScript) ExceptScriptSetup::Build(engine, settings, canvasObject);

    scene.FlushAwake();
}

}  // namespace scenes
