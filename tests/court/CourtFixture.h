/*
 * Assembles a playable court in an empty scene and gives tests short ways to drive and inspect it.
 * build() creates the objects, wires their references, runs the pending Awake calls, sets the HP
 * and steps one frame, and that order matters because later steps use what earlier ones made. The
 * helpers then go through the component pointers that build() filled in, so they may be called
 * only after it. The counting helpers instead read the recorded trace and log, so they count what
 * has piled up since the trace was last cleared.
 */
#pragma once
// A small shooting court for the court's own tests: a hoop, a ball template,
// the camera, the court's components with the HUD wired in, and the host
// neighbours the throw gate and the result side call (HP mirror, adverts,
// dialogs, gems, the bridge). Stand-alone and without the emulator, so every
// outbound call shows in the trace as "host_call" and nothing answers it.
//
//   CourtFixture::Options o; o.rookie = true;
//   build(o);      // builds, then runs the first frame (the first ball)
#include "court/CameraControl.h"
#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TouchManager.h"
#include "court/TutorialManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/RigidBody.h"
#include "host/AdManager.h"
#include "host/DialogManager.h"
#include "host/GemManager.h"
#include "host/JavaActivity.h"
#include "hostflags/JavaConfig.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"
#include "scenes/CourtHud.h"
#include "support/EngineFixture.h"

#include <string>
#include <string_view>
#include <vector>

class CourtFixture : public EngineFixture {
public:
    // Used both for the hoop object and for building the HUD, so the two agree on where the hoop
    // is.
    static constexpr engine::Vec3 kHoop{0, 3, 0};
    static constexpr float kBallRadius = 0.3f;

    struct Options {
        // When true, the ISROOKIE preference is left untouched; when false, build() stores 0
        // before any component exists.
        bool rookie = false;
        // Serves as both maximum and current HP, so a run starts full: 5 means 5 of 5.
        int hp = 5;
        // False selects the variant that the flight tests call the result-panel variant.
        bool classic = true;
    };

protected:
    CourtFixture() {
        // A static flag, set in the constructor so that it already holds when build() adds the
        // first component.
        quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = false;
    }

    void build() { build(Options()); }
    void build(const Options& options) {
        using namespace quillfern::core;
        GameSystem::SelectVariant(options.classic);
        if (!options.rookie) engine().prefs().SetInt("ISROOKIE", 0);

        auto& hoopObject = scene().CreateObject("Hoop");
        hoopObject.transform().SetPosition(kHoop);

        auto& ballTemplate = scene().CreateTemplate("Ball");
        ballTemplate.SetTag("Ball");
        ballTemplate.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(kBallRadius));
        ballTemplate.AddComponent<engine::RigidBody>().mass = 0.6f;
        ballTemplate.AddComponent<FlickItemHandler>();

        auto& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<CameraControl>();

        auto& court = scene().CreateObject("GameSystem");
        game = &court.AddComponent<GameSystem>();
        // These references are filled in before FlushAwake and the first step, because the first
        // frame already needs the template to make a ball.
        game->ballPrefab = &ballTemplate;
        game->hoop = &hoopObject;
        touch = &court.AddComponent<TouchManager>();
        score = &court.AddComponent<ScoreManager>();
        results = &court.AddComponent<ShootResultManager>();
        tutorial = &court.AddComponent<TutorialManager>();

        auto& host = scene().CreateObject("Host");
        lives = &host.AddComponent<LifeManager>();
        ads = &host.AddComponent<AdManager>();
        host.AddComponent<GemManager>();
        host.AddComponent<JavaActivity>();

        auto& dialogObject = scene().CreateObject("Dialogs");
        dialogs = &dialogObject.AddComponent<DialogManager>();
        // Both dialogs start hidden, so a test that finds one open knows the game opened it. The
        // HP gate test sets up the same pair and expects number 0 without a video and 1 with one.
        scene().CreateObject("NoVideoDialog", &dialogObject).SetActive(false);
        scene().CreateObject("VideoDialog", &dialogObject).SetActive(false);

        auto& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        hud = scenes::CourtHud::Build(scene(), canvas, kHoop);
        // Wiring needs the elements that Build returned and all four court components, so it comes
        // after both.
        scenes::CourtHud::Wire(hud, *game, *score, *results, *tutorial);

        scene().FlushAwake();
        // HP is set after Awake and before the first step, so the first ball is made with the
        // requested HP in place.
        lives->SetMaxHp(options.hp);
        lives->HpNumSync(options.hp);
        step();
    }

    engine::GameObject* ball() const { return game->GetBall(); }
    // Returns null when no ball is waiting, unlike the two position helpers below, which need a
    // ball to exist.
    FlickItemHandler* handler() const { return ball() ? ball()->GetComponent<FlickItemHandler>() : nullptr; }
    engine::Vec3 ballPosition() const { return ball()->transform().position(); }
    // Drops the depth and keeps the screen point, which is the form a simulated touch on the ball
    // needs.
    engine::Vec2 ballOnScreen() const {
        const engine::Vec3 p = camera->WorldToScreenPoint(ballPosition());
        return {p.x, p.y};
    }
    // Runs until the waiting ball accepts swipes.
    void waitUntilReady() { simulate(1.05); }

    // Ends the waiting ball's flight as a judgement would, without physics.
    void judge() { game->AfterJudged(); }

    std::vector<std::string> hostCallMethods() const {
        std::vector<std::string> out;
        // An event without a method gives an empty string, so the list keeps one entry per host
        // call, in trace order.
        for (auto& e : traceEvents("host_call")) out.push_back(e.value("method", ""));
        return out;
    }
    int hostCallCount(std::string_view method) const {
        int n = 0;
        // Each comparison adds 0 or 1; the whole name must match.
        for (auto& m : hostCallMethods()) n += m == method;
        return n;
    }
    // Collects only the first argument of each matching call. Calls without arguments are left
    // out, so the list can be shorter than hostCallCount for the same method.
    std::vector<std::string> hostCallArgs(std::string_view method) const {
        std::vector<std::string> out;
        for (auto& e : traceEvents("host_call"))
            if (e.value("method", "") == method && !e["args"].empty()) out.push_back(e["args"][0]);
        return out;
    }
    int logCount(std::string_view text) const {
        int n = 0;
        // Compares whole lines, so a longer line that merely contains the text is not counted.
        for (auto& line : logLines()) n += line == text;
        return n;
    }

    // These pointers own nothing: the objects belong to the scene, and the pointers are null until
    // build() has run.
    engine::Camera* camera = nullptr;
    GameSystem* game = nullptr;
    TouchManager* touch = nullptr;
    ScoreManager* score = nullptr;
    ShootResultManager* results = nullptr;
    TutorialManager* tutorial = nullptr;
    quillfern::core::LifeManager* lives = nullptr;
    quillfern::core::AdManager* ads = nullptr;
    quillfern::core::DialogManager* dialogs = nullptr;
    scenes::CourtHud::Elements hud;
};
