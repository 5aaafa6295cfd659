#include "scenes/CourtScene.h"

#include "court/BallRotation.h"
#include "court/BasketHandler.h"
#include "court/CameraControl.h"
#include "court/CameraPunch.h"
#include "court/GameResultPanel.h"
#include "court/GameSystem.h"
#include "court/NetSwing.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TouchManager.h"
#include "court/TutorialManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "presentation/AspectLayout.h"
#include "presentation/MarqueeManager.h"
#include "scenes/CourtBall.h"
#include "scenes/CourtGeometry.h"
#include "scenes/CourtHud.h"
#include "scenes/ExceptScriptSetup.h"
#include "scenes/HostPanels.h"
#include "scenes/PresentationSetup.h"
#include "scenes/ResultPanelUi.h"

#include <memory>
#include <string>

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
    cam.AddComponent<CameraPunch>();
}

std::shared_ptr<engine::Material> Unlit(engine::Color colour, engine::Color glow = {0, 0, 0, 0}) {
    auto m = std::make_shared<engine::Material>("unlit");
    m->SetColor("_Color", colour);
    m->SetColor("_Emission", glow);
    return m;
}

// Props that move on their own, each shaped as what its motion suits and
// hung high on the wall behind the hoop or under the ceiling, off the line
// from the ball to the ring: a mirror globe tumbling under the ceiling, a
// round sign turning back and forth on the wall, and a dial whose pointer
// circles its middle on the pointer's side. None has a collider, so none
// can deflect a throw.
void BuildProps(engine::Scene& scene) {
    using C = CourtGeometry;
    const float floorY = C::kHoopPosition.y - C::kFloorDepth;
    const float wallFace = C::kCourtFront + 0.1f;  // the front wall's inner face
    auto& props = scene.CreateObject("Props");

    auto& cord = scene.CreateObject("GlobeCord", &props);
    cord.transform().SetPosition(C::kHoopPosition + Vec3{-4.5f, floorY + C::kWallHeight - 0.6f, 2.0f});
    cord.AddComponent<engine::MeshRenderer>(engine::meshes::Cylinder(0.015f, 1.2f, 6), C::Paint(0.2f, 0.2f, 0.22f));
    auto& globe = scene.CreateObject("MirrorGlobe", &props);
    globe.transform().SetPosition(C::kHoopPosition + Vec3{-4.5f, floorY + C::kWallHeight - 1.5f, 2.0f});
    auto silver = C::Paint(0.78f, 0.8f, 0.86f);
    silver->SetFloat("_Glossiness", 0.95f);
    globe.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(0.35f, 12, 8), silver);
    globe.AddComponent<BallRotation>()._IsEnvironMentRotation = false;

    // The sign turns about its own z, which points into the wall; its face
    // (a disc standing along the child's y) is turned to look at the court.
    auto& sign = scene.CreateObject("Banner", &props);
    sign.transform().SetPosition({C::kHoopPosition.x + 5.0f, floorY + 9.7f, wallFace - 0.06f});
    auto& face = scene.CreateObject("BannerFace", &sign);
    face.transform().SetLocalEulerAngles({90, 0, 0});
    face.AddComponent<engine::MeshRenderer>(engine::meshes::Cylinder(0.7f, 0.05f, 32), C::Paint(0.95f, 0.55f, 0.1f));
    auto& stripe = scene.CreateObject("BannerStripe", &sign);
    stripe.transform().SetLocalPosition({0, 0, -0.035f});
    stripe.AddComponent<engine::MeshRenderer>(engine::meshes::Box({0.65f, 0.08f, 0.01f}), C::Paint(0.1f, 0.1f, 0.12f));
    auto& swing = sign.AddComponent<BallRotation>();
    swing._IsEnvironMentRotation = true;
    swing._RotationSpeed = 40;

    auto& dial = scene.CreateObject("Dial", &props);
    dial.transform().SetPosition({C::kHoopPosition.x - 5.0f, floorY + 9.7f, wallFace - 0.03f});
    dial.transform().SetLocalEulerAngles({90, 0, 0});
    dial.AddComponent<engine::MeshRenderer>(engine::meshes::Cylinder(0.9f, 0.04f, 32), C::Paint(0.92f, 0.92f, 0.9f));
    auto& hub = scene.CreateObject("DialHub", &props);
    hub.transform().SetPosition(dial.transform().position() + Vec3{0, -0.17f, -0.03f});
    hub.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(0.06f, 8, 6), C::Paint(0.15f, 0.15f, 0.18f));
    auto& pointer = scene.CreateObject("RingCursor", &props);
    pointer.transform().SetPosition(dial.transform().position() + Vec3{0, 0, -0.05f});
    pointer.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(0.08f, 10, 8), C::Paint(0.9f, 0.15f, 0.12f));
    auto& circling = pointer.AddComponent<BasketHandler>();
    circling.target = &dial;
    circling.fRadius = 0.6f;
}

// Closes the gym above the walls: a ceiling with rows of lights over the
// throwers (not over the hoop, where the HUD's texts stand against it),
// drawn only (nothing a ball can reach), so no black shows above the walls
// and a ball high in its arc stands out against a lit grey.
void BuildCeiling(engine::Scene& scene) {
    using C = CourtGeometry;
    const float top = C::kHoopPosition.y - C::kFloorDepth + C::kWallHeight + 0.1f;
    const float length = C::kCourtFront - C::kCourtBack;
    auto& ceiling = scene.CreateObject("Ceiling");
    ceiling.transform().SetPosition({C::kHoopPosition.x, top + 0.1f, C::kCourtBack + length * 0.5f});
    ceiling.AddComponent<engine::MeshRenderer>(engine::meshes::Box({C::kCourtHalfWidth + 1, 0.1f, length * 0.5f + 1}),
                                               Unlit({0.36f, 0.39f, 0.46f, 1}));
    auto lamp = Unlit({0.88f, 0.88f, 0.82f, 1});
    int n = 0;
    for (float x : {-9.5f, -4.0f, 4.0f, 9.5f}) {
        for (float z = C::kCourtBack + 4.0f; z < 3.0f; z += 6.0f) {
            auto& light = scene.CreateObject("CeilingLight" + std::to_string(n++), &ceiling);
            light.transform().SetPosition({x, top - 0.02f, z});
            light.AddComponent<engine::MeshRenderer>(engine::meshes::Box({1.4f, 0.04f, 0.5f}), lamp);
        }
    }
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
    auto& layout = canvasObject.AddComponent<AspectLayout>();
    CourtHud::LayOut(layout, hud, presentation.marquee->GetComponent<engine::RectTransform>());
    if (settings.variant == Variant::ResultPanel)
        results.gameResultPanel =
            ResultPanelUi::Build(scene, canvasObject, presentation.localization, &layout).panel;
    if (auto* net = scene.Find("Net")) net->AddComponent<NetSwing>();
    BuildProps(scene);
    BuildCeiling(scene);
    if (settings.framework == Framework::ExceptScript) ExceptScriptSetup::Build(engine, settings, canvasObject);

    scene.FlushAwake();
}

}  // namespace scenes
