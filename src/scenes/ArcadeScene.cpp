/*
 * Builds the whole arcade scene in code: the court, the camera rig, the ball and effect templates,
 * the power-ups, the HUD and the managers, and then wires them together through plain pointers.
 * The helpers each make one group and return what others need, while BuildWith calls them in
 * dependency order and fills in the fields of the flick handler, the managers and the
 * ArcadeDirector. Templates are handed over as prototypes from which the game makes its balls,
 * effects and power-ups later. The ring's centre and the mark's position are the shared reference
 * points: the view, the demo's aim and the director's effects are all derived from them.
 */
#include "scenes/ArcadeScene.h"

#include "arcade/EventManager.h"
#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "arcade/MainGameManager.h"
#include "arcade/ObjectShake.h"
#include "arcade/OffSetManager.h"
#include "arcade/ParticleManager.h"
#include "arcade/PartcleObJectDestroy.h"
#include "arcade/PowerUpHandler.h"
#include "arcade/PowerUpsManager.h"
#include "arcade/RecordingManager.h"
#include "arcade/TimeManaging.h"
#include "arcade/UIManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsWorld.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/AutoDestroy.h"
#include "presentation/GameSaveManager.h"
#include "presentation/PlanarReflection.h"
#include "scenes/ArcadeBall.h"
#include "scenes/ArcadeDirector.h"
#include "scenes/CourtBall.h"
#include "scenes/CourtGeometry.h"
#include "scenes/PowerBarView.h"
#include "scenes/PresentationSetup.h"
#include "scenes/TintView.h"
#include "scenes/UiElements.h"

#include <cmath>

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec3;
using C = CourtGeometry;

// The single source for this point. The camera's heading, the demo's aim and the director's
// ringCentre all use it, so moving the hoop moves them together.
Vec3 RingCentre() { return C::kHoopPosition + Vec3{0, C::kRingHeight, 0}; }

// The height difference is dropped, so the result only turns and never tilts; the downward look
// comes from the eye's own pitch. The position must not lie on the ring's vertical axis, as the
// direction would then have no length.
engine::Quat LevelLookAtHoop(Vec3 from) {
    const Vec3 ring = RingCentre();
    return engine::LookRotation(Vec3{ring.x - from.x, 0, ring.z - from.z});
}

struct Rig {
    GameObject* mark = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* powerBar = nullptr;
};

// The eye is a child of the mark, and the power bar and its frame are children of the eye. Moving
// the mark therefore carries the view and the bar along, which PlaceMark and the demo's camera
// movement rely on.
Rig BuildRig(engine::Scene& scene, const ArcadeScene::Layout& layout) {
    Rig rig;
    auto& mark = scene.CreateObject("Main Camera2");
    mark.transform().SetPositionAndRotation(layout.markPosition, LevelLookAtHoop(layout.markPosition));
    rig.mark = &mark;
    auto& eye = scene.CreateObject("ArcadeEye", &mark);
    eye.SetTag("MainCamera");
    // The offset is in the mark's frame. With the default layout and a mark that is not turned,
    // (0, 2, -3) plus (0, 1.5, -3.75) puts the eye at (0, 3.5, -6.75).
    eye.transform().SetLocalPosition(layout.eyeOffset);
    eye.transform().SetLocalEulerAngles({layout.eyePitch, 0, 0});
    rig.camera = &eye.AddComponent<engine::Camera>();
    rig.camera->fieldOfView = layout.eyeFieldOfView;

    // The bar stands at the right of the view, a little in front of the eye.
    auto frameMaterial = std::make_shared<engine::Material>("unlit");
    frameMaterial->SetColor("_Color", {0.1f, 0.1f, 0.12f, 1});
    // The frame and the PowerBarView both take their size and place from length and bottom, so
    // change these two values rather than one of the objects.
    const float length = 0.22f;
    const Vec3 bottom{0.26f, -0.3f, 1.0f};
    auto& frame = scene.CreateObject("PowerBarFrame", &eye);
    // Centred at half the bar's length above its foot, y = -0.3 + 0.11 = -0.19, and 0.01 farther
    // from the eye so the bar is drawn in front of it.
    frame.transform().SetLocalPosition(bottom + Vec3{0, length * 0.5f, 0.01f});
    frame.AddComponent<engine::MeshRenderer>(engine::meshes::Box({0.014f, length * 0.5f + 0.006f, 0.002f}),
                                             frameMaterial).castShadows = false;
    auto barMaterial = std::make_shared<engine::Material>("unlit");
    barMaterial->SetFloat("_Cutoff", 1.0f);
    barMaterial->SetColor("_Color", {1, 1, 1, 1});
    auto& bar = scene.CreateObject("PowerBar", &eye);
    bar.AddComponent<engine::MeshRenderer>(engine::meshes::Box({0.009f, 0.5f, 0.002f}), barMaterial).castShadows =
        false;
    auto& view = bar.AddComponent<PowerBarView>();
    view.length = length;
    view.bottom = bottom;
    rig.powerBar = &bar;
    return rig;
}

// Makes the prototype of every ball in play and of the preview shown before the start. The tag set
// here is the one ShowBallBeforeStart takes off its copy.
GameObject& BuildBall(engine::Scene& scene) {
    auto& ball = scene.CreateTemplate("BasketBall");
    ball.SetTag("Ball");
    auto& body = CourtBall::AddBody(ball);
    // Kinematic and without gravity, so the ball hangs where it is placed. FollowThrows relies on
    // this in the demo, where a body that is no longer kinematic means a launched ball.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& fire = scene.CreateObject("Fire", &ball);
    auto& flames = fire.AddComponent<engine::ParticleSystem>();
    flames.loop = true;
    // No burst, only a steady stream: 80 a second living 0.4 s gives about 32 flames at a time.
    flames.burstCount = 0;
    flames.ratePerSecond = 80;
    flames.lifetime = 0.4f;
    flames.speed = 0.6f;
    flames.gravity = {0, 1.5f, 0};
    // Starts dark; the director lights it when it tracks a ball while a Fireball is live.
    fire.SetActive(false);
    ball.AddComponent<ArcadeBall>().fire = &fire;
    return ball;
}

// Prepares the two effects as templates and gives them to the ParticleManager, which the director
// calls on a goal and on a rim or board contact.
ParticleManager& BuildEffects(engine::Scene& scene, GameObject& root) {
    auto& goal = scene.CreateTemplate("ArcadeGoalEffect");
    auto& burst = goal.AddComponent<engine::ParticleSystem>();
    burst.burstCount = 60;
    burst.lifetime = 0.8f;
    burst.speed = 2.5f;
    burst.startColor = {1.0f, 0.85f, 0.2f, 1};
    // The end colour has zero alpha, so the particles fade out instead of vanishing at full
    // strength.
    burst.endColor = {1.0f, 0.3f, 0.05f, 0};
    auto flash = std::make_shared<engine::Material>("unlit");
    flash->SetColor("_TintColor", {1.0f, 0.9f, 0.4f, 0.8f});
    flash->SetColor("_Color", {1.0f, 0.9f, 0.4f, 0.8f});
    // The flash has the ring's radius, so at the ring's centre it fills the hoop's opening.
    goal.AddComponent<engine::MeshRenderer>(engine::meshes::Sphere(C::kRingRadius), flash).castShadows = false;
    goal.AddComponent<PartcleObJectDestroy>().particletypes = PartcleObJectDestroy::ParticleTypes::NormalParticle;
    goal.AddComponent<TintView>();

    auto& glow = scene.CreateTemplate("ArcadeGlowEffect");
    auto& sparks = glow.AddComponent<engine::ParticleSystem>();
    sparks.burstCount = 16;
    sparks.lifetime = 0.35f;
    sparks.speed = 1.2f;
    sparks.startColor = {1.0f, 1.0f, 0.8f, 1};
    sparks.endColor = {1.0f, 0.6f, 0.2f, 0};
    glow.AddComponent<PartcleObJectDestroy>().particletypes = PartcleObJectDestroy::ParticleTypes::ShurikenParticle;
    glow.AddComponent<AutoDestroy>();

    auto& particles = scene.CreateObject("ParticleManager", &root).AddComponent<ParticleManager>();
    particles._GoalEffect = &goal;
    particles._GlowEffect = &glow;
    return particles;
}

// Sets up one catalogue entry and one live template for each kind. No count is set here; the
// director's Start gives the player kStartingCount of each.
PowerUpsManager& BuildPowerUps(engine::Scene& scene, GameObject& root) {
    auto& manager = scene.CreateObject("PowerUpsManager", &root).AddComponent<PowerUpsManager>();
    // One power-up a game. TogglePowerUp tests for exactly this value to swap the selection
    // instead of refusing.
    manager._Carrycount = 1;
    const struct { const char* name; gePowerUpType type; } kinds[2] = {
        {"Homeball", gePowerUpType::Homeball}, {"Fireball", gePowerUpType::Fireball}};
    for (const auto& k : kinds) {
        auto& live = scene.CreateTemplate(std::string(k.name) + "PowerUp");
        auto& handler = live.AddComponent<PowerUpHandler>();
        handler._Powerups = k.type;
        // The duration lives in the template, so each power-up created from it starts with the
        // full 15 s.
        handler._Count = ArcadeDirector::kPowerUpSeconds;
        gcPowerUpManager entry;
        entry._PowerupName = k.name;
        entry._isAvailable = true;
        entry._Poweruptype = k.type;
        entry._PowerupNormalTexture = std::string(k.name) + "Normal";
        entry._PowerUpDisabledTexture = std::string(k.name) + "Disabled";
        // Points at the template, which must stay in the scene for as long as the manager may
        // create power-ups from it.
        entry._Powerupreference = &live;
        manager._TotalPowerups.push_back(std::move(entry));
    }
    return manager;
}

// The two reflective surfaces: the court's floor and a ground around it.
std::vector<PlanarReflection*> BuildReflections(engine::Scene& scene, GameObject& root) {
    std::vector<PlanarReflection*> out;
    // Looked up by name, so the court has to be built before this runs. Without that object the
    // list holds only the outer ground.
    GameObject* floor = scene.Find("MAIN_GROUND_01");
    if (floor) out.push_back(&floor->AddComponent<PlanarReflection>());
    auto& outside = scene.CreateObject("CourtOutside", &root);
    // The box is centred 0.03 below the court's floor level and is 0.01 thick to either side, so
    // its top lies 0.02 below the floor. The gap keeps the two surfaces from flickering into each
    // other where they overlap.
    const float y = C::kHoopPosition.y - C::kFloorDepth - 0.02f;
    outside.transform().SetPosition({C::kHoopPosition.x, y - 0.01f, (C::kCourtBack + C::kCourtFront) * 0.5f});
    outside.AddComponent<engine::MeshRenderer>(engine::meshes::Box({40.0f, 0.01f, 40.0f}),
                                               C::Paint(0.20f, 0.24f, 0.32f));
    out.push_back(&outside.AddComponent<PlanarReflection>());
    return out;
}

// A banner behind the hoop whose wood texture scrolls.
void BuildBanner(engine::Scene& scene, GameObject& root) {
    auto material = C::Paint(0.9f, 0.75f, 0.5f);
    material->SetFloat("_Texture", 2);
    auto& banner = scene.CreateObject("ScrollingBanner", &root);
    banner.transform().SetPosition({0, C::kHoopPosition.y + 5.6f, C::kCourtFront - 0.2f});
    banner.AddComponent<engine::MeshRenderer>(engine::meshes::Box({4.0f, 0.5f, 0.05f}), material);
    auto& scroll = banner.AddComponent<OffSetManager>();
    scroll._fSpeedX = 0.002f;
    // The same material object that the renderer draws with, so the scrolling shows on the banner;
    // a copy would move unseen.
    scroll._mMyMaterial = material;
}

// Carries the HUD's parts from BuildHud to the director's fields. The pointers only refer to
// objects in the scene.
struct Hud {
    GameObject* hud = nullptr;
    engine::Text* time = nullptr;
    engine::Text* score = nullptr;
    GameObject* result = nullptr;
    engine::Text* resultText = nullptr;
    GameObject* paused = nullptr;
    GameObject* powerUp = nullptr;
    engine::Text* powerUpText = nullptr;
};

// Builds three separate groups under the canvas: the play display, the result and the pause. They
// are siblings, so EndGame can hide the first and show the second.
Hud BuildHud(engine::Scene& scene, GameObject& canvas) {
    Hud out;
    // Dark panels under the texts, so they read over the white board and the bright floor alike.
    constexpr engine::Color kPanel{0.04f, 0.06f, 0.10f, 0.6f};
    // The clock held to the top-left corner and the score to the top-right one, so on a landscape
    // screen both stay in view and clear of the board in the middle.
    const engine::Vec2 size = canvas.GetComponent<engine::Canvas>()->canvasSize();
    // As large as the canvas, so the corner anchors of the panels inside it are the corners of the
    // screen.
    out.hud = &Element(scene, "ArcadeHud", &canvas, size);
    // With the offset measured to the panel's centre, 275 less half the width of 500 leaves a
    // margin of 25 at the side, and the panel reaches from 200 to 320 below the top edge. The
    // power-up panel at -375 is 90 high and so begins at 330, just under the clock.
    const auto corner = [&](const char* name, engine::Vec2 anchor, float x) -> GameObject& {
        auto& e = AnchoredElement(scene, name, out.hud, {500, 120}, anchor, {x, -260});
        Picture(e, kPanel);
        return e;
    };
    // The texts given here are placeholders; StartGame resets the shown values, so UpdateHud
    // writes the real ones.
    out.time = &Label(scene, "TimeText", corner("ArcadeTimePanel", {0, 1}, 275), {480, 110}, {0, 0}, "Time 60", 64, true);
    out.score =
        &Label(scene, "ScoreText", corner("ArcadeScorePanel", {1, 1}, -275), {480, 110}, {0, 0}, "Score 0", 64, true);
    // The live power-up and its time left, under the clock.
    out.powerUp = &AnchoredElement(scene, "ArcadePowerUp", out.hud, {500, 90}, {0, 1}, {275, -375});
    Picture(*out.powerUp, {0.85f, 0.45f, 0.05f, 0.85f});
    out.powerUpText = &Label(scene, "PowerUpText", *out.powerUp, {480, 90}, {0, 0}, "", 52, true);
    out.powerUp->SetActive(false);
    out.result = &Element(scene, "ArcadeResult", &canvas, {900, 380}, {0, 420});
    Picture(Element(scene, "ArcadeResultPanel", out.result, {900, 380}), kPanel);
    out.resultText = &Label(scene, "ResultText", *out.result, {900, 380}, {0, 0}, "", 72, true);
    // The pause: the court dimmed under one word.
    out.paused = &Element(scene, "ArcadePaused", &canvas, kCoverScreen);
    Picture(*out.paused, {0.0f, 0.0f, 0.0f, 0.55f});
    Label(scene, "PausedText", *out.paused, {900, 200}, {0, 300}, "Paused", 128, true);
    // Hidden here, as is the power-up panel, while the play display and the result are hidden by
    // the director's Start.
    out.paused->SetActive(false);
    return out;
}

// The demo's launch: the speed at `angle` degrees that carries the ball
// from the mark's ball position through the ring's centre.
void AimDemo(RecordingManager& rec, Vec3 ball, float angle) {
    // Solves the throw's path for the speed: v² = g·dx² / (2·cos²a·(dx·tan a − dy)). For dx 4, dy
    // 2 and 60 degrees that is 156.96 / (0.5 × 4.93), about 63.7, so a speed near 8.
    const Vec3 ring = RingCentre();
    const Vec3 flat{ring.x - ball.x, 0, ring.z - ball.z};
    const float dx = glm::length(flat);
    const float dy = ring.y - ball.y;
    const float a = angle * engine::kPi / 180.0f;
    // Has to agree with the gravity the ball really flies under, or the demo throw falls short or
    // long.
    const float g = 9.81f;
    const float v2 = g * dx * dx / (2.0f * std::cos(a) * std::cos(a) * (dx * std::tan(a) - dy));
    // Straight below the ring there is no horizontal direction to normalise, so a fixed one stands
    // in and the division by zero is avoided.
    const Vec3 across = dx > 0 ? flat / dx : Vec3{0, 0, 1};
    // Has length 1, since the horizontal part is a unit vector times the cosine and the vertical
    // part is the sine; the speed is carried by BallSpeed alone.
    rec.BallDirection = across * std::cos(a) + Vec3{0, std::sin(a), 0};
    // An angle no steeper than the line to the ring cannot reach it and makes v2 negative; the
    // clamp then gives speed 0 instead of the root of a negative number.
    rec.BallSpeed = std::sqrt(std::max(0.0f, v2));
}

}  // namespace

// Turns the mark towards the hoop again from its new place, and the eye follows as its child. Does
// nothing when the scene has no mark.
void ArcadeScene::PlaceMark(engine::Engine& engine, Vec3 position) {
    if (GameObject* mark = engine.scene().Find("Main Camera2"))
        mark->transform().SetPositionAndRotation(position, LevelLookAtHoop(position));
}

void ArcadeScene::BuildWith(engine::Engine& engine, const GameSettings& settings, const Layout& layout) {
    (void)settings;
    // Comes before any component is created, so the reset cannot drop a subscription made by this
    // build.
    EventManager::Reset(&engine.trace());
    auto& scene = engine.scene();
    auto& physics = engine.physics();

    auto& canvasObject = scene.CreateObject("Canvas");
    // Needed before PresentationSetup and BuildHud, which both receive this canvas object.
    canvasObject.AddComponent<engine::Canvas>();
    auto& services = scene.CreateObject("Services");
    const PresentationObjects presentation = PresentationSetup::Build(engine, &services, canvasObject);

    // Must come before BuildReflections, which finds the floor by name, and before the flick
    // handler, the shake and the demo's aim, which use the hoop and ring it returns.
    const CourtParts court = CourtGeometry::Build(scene);
    physics.DefineLayer("SelectedBall", kSelectedBallLayer);
    auto& arcade = scene.CreateObject("Arcade");
    const std::vector<PlanarReflection*> reflections = BuildReflections(scene, arcade);
    BuildBanner(scene, arcade);
    const Rig rig = BuildRig(scene, layout);
    GameObject& ballTemplate = BuildBall(scene);

    auto& countdown = scene.CreateTemplate("TimeManager");
    // The template's _Count is the length of a game. UpdateHud also reads it from here to show the
    // full time before the countdown exists.
    countdown.AddComponent<TimeManaging>()._Count = kCountdownSeconds;

    // The net is optional: without it there is no shake to register, the director's net stays null
    // and OnRim skips the shaking.
    GameObject* net = court.hoop->Find("Net");
    ObjectShake* shake = net ? &net->AddComponent<ObjectShake>() : nullptr;

    auto& ui = scene.CreateObject("UIManager", &arcade).AddComponent<UIManager>();
    (void)ui;
    auto& manager = scene.CreateObject("MainGameManager", &arcade).AddComponent<MainGameManager>();
    manager._TimeManager = &countdown;
    manager._MainCamera = rig.camera;
    manager._RunningMode = geGameMode::Arcade;
    manager._CheckReflection = true;
    manager._ReflectionObjects = reflections;
    if (shake) manager.ObjectShake.push_back(shake);
    presentation.saves->reflectionSettings = &manager;

    auto& flick = scene.CreateObject("FlickHandler", &arcade).AddComponent<FlickHandler>();
    flick._Checkball = 1u << 0;
    flick._Baskethoop = court.ring;
    flick._Powerbar = rig.powerBar;
    flick._Throwangle = layout.throwAngle;
    flick._Projectileangle = layout.projectileAngle;
    flick.axisScale = layout.axisScale;

    auto& provider = scene.CreateObject("FlickItemProvider", &arcade).AddComponent<FlickItemProvider>();
    // The same template serves the balls in play and the preview before the start.
    provider._FlickItem = &ballTemplate;

    BuildPowerUps(scene, arcade);
    BuildEffects(scene, arcade);

    auto& rec = scene.CreateObject("RecordingManager", &arcade).AddComponent<RecordingManager>();
    rec.IntialCameraPosition = kRecordingPosition;
    rec.baskethoop = &court.ring->transform();
    // The ball hangs 0.75 below the mark, at (0, 1.25, -3) in the default layout.
    // ShowBallBeforeStart uses the same 0.75, so the two have to change together.
    AimDemo(rec, layout.markPosition - Vec3{0, 0.75f, 0}, kDemoLaunchAngle);

    const Hud hud = BuildHud(scene, canvasObject);
    auto& director = scene.CreateObject("ArcadeDirector", &arcade).AddComponent<ArcadeDirector>();
    director.timeText = hud.time;
    director.scoreText = hud.score;
    director.resultText = hud.resultText;
    director.hud = hud.hud;
    director.resultPanel = hud.result;
    director.pausedPanel = hud.paused;
    director.powerUpPanel = hud.powerUp;
    director.powerUpText = hud.powerUpText;
    director.net = net;
    // The director copies this to each ball it tracks and plays the goal effect there.
    director.ringCentre = RingCentre();

    // Left until last, so that every pointer above is in place before the components wake.
    scene.FlushAwake();
}

}  // namespace scenes
