// The countdown, the manager's settings, the ball provider, the power-ups,
// the recording camera and the effects, each on a small scene of its own.
#include "ArcadeFixture.h"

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
#include "engine/ImmediateGui.h"

#include <cmath>

namespace {

using engine::Vec3;
using Ev = EventManager::Event;

// Holds the whole arcade game on one object. The pointers stay null until buildGame has run, and
// startGame relies on them, so a test calls buildGame first.
class ArcadeComponentsTest : public ArcadeFixture {
protected:
    // Manager (Arcade mode), menu, flick input and provider, the countdown template.
    void buildGame(float count = 60) {
        addCamera({0, 2, -5});
        countdown = &scene().CreateTemplate("TimeManager");
        // The count is set on the template, before a game start makes a countdown from it.
        countdown->AddComponent<TimeManaging>()._Count = count;
        auto& o = scene().CreateObject("Arcade");
        o.AddComponent<UIManager>();
        manager = &o.AddComponent<MainGameManager>();
        manager->_TimeManager = countdown;
        manager->_RunningMode = geGameMode::Arcade;
        flick = &o.AddComponent<FlickHandler>();
        provider = &o.AddComponent<FlickItemProvider>();
        provider->_FlickItem = &ballTemplate();
        // The components wake and run one frame here, so they are in place before a test triggers
        // the first event.
        scene().FlushAwake();
        step();
    }
    // Plays the opening in order: game start, ball generation, one frame, start of play, one more
    // frame.
    void startGame() {
        EventManager::OnGameStartTrigger();
        manager->GenerateBasketBalls(true);
        step();
        EventManager::OnStartGamePlayTrigger();
        step();
    }
    engine::GameObject* countdown = nullptr;
    MainGameManager* manager = nullptr;
    FlickHandler* flick = nullptr;
    FlickItemProvider* provider = nullptr;
};

// The countdown runs 20 s, stands still for 10 s and then needs its remaining 40 s, so it ends 20
// + 10 + 40 = 70 s after it began.
TEST_F(ArcadeComponentsTest, ACountdownWithATenSecondPauseEndsSeventySecondsAfterItBegan) {
    buildGame();
    startGame();
    TimeManaging* clock = TimeManaging::instance();
    ASSERT_NE(clock, nullptr);
    const double began = clock->_Timer;
    simulate(20);
    EventManager::OnPauseTrigger();
    simulate(10);
    EventManager::OnResumeTrigger();
    // The input is switched on by hand, so finding it off afterwards shows that the end of the
    // countdown switched it off. The loop below gives up at 80 s, so a clock that doesn't stop
    // fails the test instead of hanging it.
    flick->SetEnabled(true);
    while (clock->enabled() && now() < began + 80) step();
    EXPECT_NEAR(now() - began, 70.0, 2 * kFrame);
    EXPECT_FALSE(flick->enabled());
    // Running out of time isn't a game over in itself. traceHas comes first because back() on an
    // empty list is undefined.
    EXPECT_FALSE(traceHas("game_event") && traceEvents("game_event").back()["event"] == "OnGameOver");
    const auto logs = traceEvents("log");
    ASSERT_GE(logs.size(), 2u);
    EXPECT_EQ(logs[logs.size() - 2]["text"], "in _Countdown becomes 0");
    EXPECT_EQ(logs.back()["text"], "_Countdown");
}

TEST_F(ArcadeComponentsTest, ACountdownOfZeroEndsAtItsFirstTick) {
    buildGame(0);
    startGame();
    step();
    EXPECT_FALSE(TimeManaging::instance()->enabled());
}

// The second start comes without a game over in between, so nothing has cleared the first
// countdown or the handlers subscribed for it.
TEST_F(ArcadeComponentsTest, TwoGameStartsGiveTwoCountdownsAndTwoProviderGameOvers) {
    buildGame();
    EventManager::OnGameStartTrigger();
    EventManager::OnGameStartTrigger();
    EventManager::OnStartGamePlayTrigger();
    step();
    int countdowns = 0;
    // The template carries a TimeManaging too, so the sum is 2 only if templates aren't among the
    // scene's objects.
    for (const auto& o : scene().objects()) countdowns += o->GetComponent<TimeManaging>() ? 1 : 0;
    EXPECT_EQ(countdowns, 2);
    // Two provider game-over handlers besides the flick's, the manager's, the menu's and the countdowns'.
    EXPECT_EQ(EventManager::Count(Ev::OnGameOver), 2u + 3u + 2u);
    // The provider is off as soon as the trigger returns, with no frame needed. The menu is
    // checked one frame later.
    EventManager::OnGameOverTrigger();
    EXPECT_FALSE(provider->enabled());
    step();
    EXPECT_EQ(UIManager::instance()->uistate, UIManager::UIState::GameOverScreen);
}

TEST_F(ArcadeComponentsTest, TheProviderHangsANamedBallUnderTheMarkAndLeavesItAtGameOver) {
    buildGame();
    startGame();
    engine::GameObject* ball = provider->mgGeneratedFlickItem;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name(), "BasketBall");
    // buildGame put the camera at (0, 2, -5), so the ball hangs 0.75 straight below that point.
    EXPECT_NEAR(glm::distance(ball->transform().position(), Vec3(0, 1.25f, -5)), 0.0f, 1e-5f);
    const Vec3 euler = engine::EulerFromQuat(provider->mqFlickItemRotation);
    // The angles are compared with their nearest whole number, with a tolerance for what the
    // conversion from a quaternion loses.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(euler[i], std::round(euler[i]), 1e-2f) << i;
    // The handle turns false once its object is destroyed. Destruction waits for a frame, so the
    // three steps give it time to happen before the check.
    engine::Handle<engine::GameObject> kept(ball);
    EventManager::OnGameOverTrigger();
    steps(3);
    EXPECT_TRUE(kept);
}

// Of the stored hint values only 0 turns the tips on. Rating is asked for when RateApp is 0 or was
// not stored at all.
TEST_F(ArcadeComponentsTest, SettingsAtStartFollowHintsRateAppAndTheStoredCount) {
    struct Case { int hints; bool hintsStored; int rate; bool rateStored; bool tips; bool rateUs; };
    const Case cases[] = {{0, true, 0, true, true, true}, {1, true, 1, true, false, false},
                          {2, true, 0, false, false, true}};
    for (const auto& c : cases) {
        // Each case has an engine of its own, so no stored setting leaks into the next. The
        // settings are written before the manager wakes, since it picks them up at its start.
        auto e = std::make_unique<engine::Engine>(MakeConfig());
        e->log().SetEcho(false);
        if (c.hintsStored) e->prefs().SetInt("Hints", c.hints);
        if (c.rateStored) e->prefs().SetInt("RateApp", c.rate);
        e->prefs().SetInt("miGameOverCount", 4);
        auto& m = e->scene().CreateObject("M").AddComponent<MainGameManager>();
        m._GameTips = false;  // the scene's value
        e->scene().FlushAwake();
        e->Frame(kFrame);
        EXPECT_EQ(m._GameTips, c.tips) << c.hints;
        EXPECT_EQ(m._RateUs, c.rateUs) << c.rate;
        EXPECT_EQ(e->time().targetFrameRate, 60);
        m.UpadateGameOverCount(3);
        // The argument is added to the stored count: 4 + 3 = 7.
        EXPECT_EQ(e->prefs().GetInt("miGameOverCount", 0), 7);
    }
}

TEST_F(ArcadeComponentsTest, TheMenuInDefaultModeShowsNoButtonAndTapToStartDoesNothing) {
    buildGame();
    manager->_RunningMode = geGameMode::Default;
    // Records each label and reports each button as pressed, so a button that did something would
    // show its effect in the checks below.
    struct Recorder : engine::ImmediateGui {
        std::vector<std::string> drawn;
        bool press = true;
        bool Button(const engine::Rect&, std::string_view label) override {
            drawn.emplace_back(label);
            return press;
        }
        void Label(const engine::Rect&, std::string_view) override {}
    } gui;
    engine().SetGui(&gui);
    UIManager::instance()->SetUIState(UIManager::UIState::SelectionScreen);
    step();
    EXPECT_TRUE(gui.drawn.empty());
    UIManager::instance()->SetUIState(UIManager::UIState::LoadingScreen);
    step();
    // One entry means the button was drawn once in that frame. It was also reported as pressed,
    // yet the state stays and no ball appears.
    EXPECT_EQ(gui.drawn, std::vector<std::string>{"TaptoStart"});
    EXPECT_EQ(UIManager::instance()->uistate, UIManager::UIState::LoadingScreen);
    EXPECT_EQ(provider->mgGeneratedFlickItem, nullptr);
    // The recorder lives on this test's stack while the engine belongs to the fixture, so the
    // pointer has to be taken back before the recorder goes.
    engine().SetGui(nullptr);
}

// Sets up three entries that the tests address by index: 0 is an available Homeball, 1 a Fireball
// that isn't available, 2 a Fireball that is. One power-up may be carried at a time.
class PowerUpsTest : public ArcadeFixture {
protected:
    void SetUp() override {
        auto& o = scene().CreateObject("PowerUps");
        p = &o.AddComponent<PowerUpsManager>();
        live = &scene().CreateTemplate("Live");
        live->AddComponent<PowerUpHandler>()._Count = 10;
        auto entry = [&](gePowerUpType t, bool available, int count) {
            gcPowerUpManager e;
            e._Poweruptype = t;
            e._isAvailable = available;
            e._Count = count;
            e._Powerupreference = live;
            // The selection holds pointers into this vector, so all entries go in before a test
            // selects one. A later push_back could move them and leave the pointers dangling.
            p->_TotalPowerups.push_back(e);
        };
        entry(gePowerUpType::Homeball, true, 1);
        entry(gePowerUpType::Fireball, false, 5);
        entry(gePowerUpType::Fireball, true, 5);
        p->_Carrycount = 1;
        scene().FlushAwake();
    }
    PowerUpsManager* p = nullptr;
    engine::GameObject* live = nullptr;
};

TEST_F(PowerUpsTest, AddPowerUpTogglesWithinTheCarryCount) {
    p->AddPowerUp(gePowerUpType::Homeball);
    p->AddPowerUp(gePowerUpType::Fireball);  // full: nothing
    ASSERT_EQ(p->_SelectedPowerups.size(), 1u);
    EXPECT_EQ(p->_SelectedPowerups[0], &p->_TotalPowerups[0]);
    p->AddPowerUp(gePowerUpType::Homeball);  // deselects
    EXPECT_TRUE(p->_SelectedPowerups.empty());
    p->AddPowerUp(gePowerUpType::Fireball);  // the first available Fireball entry
    ASSERT_EQ(p->_SelectedPowerups.size(), 1u);
    EXPECT_EQ(p->_SelectedPowerups[0], &p->_TotalPowerups[2]);
    // The selection is emptied directly, so the last call is refused because of the limit of 0 and
    // not because a power-up is already carried.
    p->_SelectedPowerups.clear();
    p->_Carrycount = 0;
    p->AddPowerUp(gePowerUpType::Homeball);
    EXPECT_TRUE(p->_SelectedPowerups.empty());
}

// A purchase sets the count of both Fireball entries, available or not: 5 becomes 3, not 8. The
// count is then looked up among selected entries, so the unselected Homeball gives the fallback -1
// although its entry holds 1.
TEST_F(PowerUpsTest, CountsAreReplacedAndReadFromTheSelectionOnly) {
    p->ShopItemPurchase(gePowerUpType::Fireball, 3);
    EXPECT_EQ(p->_TotalPowerups[1]._Count, 3);
    EXPECT_EQ(p->_TotalPowerups[2]._Count, 3);
    EXPECT_EQ(p->GetPowerupCount(gePowerUpType::Homeball, -1), -1);
    p->AddPowerUp(gePowerUpType::Fireball);
    EXPECT_EQ(p->GetPowerupCount(gePowerUpType::Fireball, -1), 3);
}

TEST_F(PowerUpsTest, ALivePowerUpRunsPastZeroUntilGameOver) {
    p->AddPowerUp(gePowerUpType::Homeball);
    p->GeneratePowerUp(gePowerUpType::Fireball);  // not selected: nothing
    EXPECT_EQ(PowerUpHandler::instance(), nullptr);
    p->GeneratePowerUp(gePowerUpType::Homeball);
    PowerUpHandler* h = PowerUpHandler::instance();
    ASSERT_NE(h, nullptr);
    engine::Handle<engine::GameObject> object(&h->gameObject());
    // Twelve seconds is longer than both the template's count of 10 and the entry's count of 1, so
    // the countdown must be below zero, with its object still there.
    simulate(12);
    EXPECT_LT(h->_Countdown, 0);
    EXPECT_TRUE(object);
    EventManager::OnPauseTrigger();
    // Read after the trigger and before the next frame, so a single tick during the pause would
    // show as a difference.
    const float paused = h->_Countdown;
    simulate(3);
    EXPECT_FLOAT_EQ(h->_Countdown, paused);
    EventManager::OnGameOverTrigger();
    step();
    EXPECT_FALSE(object);
    // No pause handler may outlive the power-up's object.
    EXPECT_EQ(EventManager::Count(Ev::OnPause), 0u);
}

class RecordingTest : public ArcadeFixture {};

TEST_F(RecordingTest, TheMarkGlidesLevelTowardsTheHoopAndAWaitingLaunchFollowsTheResume) {
    // The camera starts 2 to the side of the mark at (0, 1, 0), so it has to move to pass the
    // position check.
    auto& cam = addCamera({2, 1, 0});
    auto& hoop = scene().CreateObject("Hoop");
    hoop.transform().SetPosition({0, 3, 10});
    auto& o = scene().CreateObject("Arcade");
    auto& manager = o.AddComponent<MainGameManager>();
    auto& rec = o.AddComponent<RecordingManager>();
    rec.IntialCameraPosition = {0, 1, 0};
    rec.baskethoop = &hoop.transform();
    // The direction is used at its full length, not normalised: (0, 1, 1) times 5 gives the
    // velocity change (0, 5, 5) checked below, where a unit vector would give about 3.54 on each
    // axis.
    rec.BallDirection = {0, 1, 1};
    rec.BallSpeed = 5;
    scene().FlushAwake();
    step();
    auto& ball = scene().Instantiate(ballTemplate(), Vec3{0, 0, 2}, engine::Quat{1, 0, 0, 0});
    manager._GeneratedBalls.emplace_back(&ball);
    EventManager::OnGameStartTrigger();
    rec.SetBallPosition = true;
    simulate(0.5);
    EXPECT_NEAR(glm::distance(cam.transform().position(), Vec3(0, 1, 0)), 0.0f, 1e-4f);
    const Vec3 f = cam.transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);  // level, though the hoop is higher
    EXPECT_NEAR(f.z, 1.0f, 1e-5f);
    EventManager::OnPauseTrigger();
    // The throw is asked for during the pause. The request is kept, leads to exactly one impulse
    // in the first frame after the resume, and is then cleared.
    rec.Throwball = true;
    steps(3);
    EXPECT_FALSE(traceHas("impulse"));
    EventManager::OnResumeTrigger();
    step();
    const auto impulses = traceEvents("impulse");
    ASSERT_EQ(impulses.size(), 1u);
    EXPECT_NEAR(impulses[0]["dv"][1].get<double>(), 5.0, 1e-4);
    EXPECT_NEAR(impulses[0]["dv"][2].get<double>(), 5.0, 1e-4);
    EXPECT_FALSE(rec.Throwball);
    EventManager::OnGameOverTrigger();
    EXPECT_TRUE(rec.SetBallPosition);
}

class EffectsTest : public ArcadeFixture {};

TEST_F(EffectsTest, AShakeEndsAtTheCreationRotationOnTheTwentySixthTick) {
    auto& o = scene().CreateObject("Net");
    auto& shake = o.AddComponent<ObjectShake>();
    scene().FlushAwake();
    // The shake has to end at the identity the object was created with, so starting from 30
    // degrees tells that apart from returning to where the shake began.
    o.transform().SetEulerAngles({0, 30, 0});  // a rotation other than the creation one
    shake.DoShake();
    shake.DoShake();  // during a shake: nothing
    steps(25, 1.0f / 60);
    EXPECT_TRUE(shake.enabled());
    step(1.0f / 60);
    EXPECT_FALSE(shake.enabled());
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), engine::Quat{1, 0, 0, 0})), 1.0f, 1e-5f);
    shake.DoShake();
    // A finished shake can start again, at the full intensity.
    EXPECT_FLOAT_EQ(shake.mfShakeIntensity, 0.2f);
}

TEST_F(EffectsTest, ANormalParticleFadesItsOwnTintAndGoesBelowThreePercent) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor("_TintColor", {1, 1, 1, 1});
    // (1 - 4/60)^n falls below 0.03 at n = 51; a frame of 0.25 s reaches 0 at once.
    struct Case { PartcleObJectDestroy::ParticleTypes type; float dt; int ticksToGo; };
    const Case cases[] = {{PartcleObJectDestroy::ParticleTypes::NormalParticle, 1.0f / 60, 51},
                          {PartcleObJectDestroy::ParticleTypes::NormalParticle, 0.25f, 1},
                          {PartcleObJectDestroy::ParticleTypes::ShurikenParticle, 1.0f / 60, -1}};
    for (const auto& c : cases) {
        auto& o = scene().CreateObject("Effect");
        // All cases share this one material, so a fade written to it directly would spoil the next
        // case and fail the last check.
        o.AddComponent<engine::MeshRenderer>(nullptr, material);
        o.AddComponent<PartcleObJectDestroy>().particletypes = c.type;
        scene().FlushAwake();
        engine::Handle<engine::GameObject> h(&o);
        int ticks = 0;
        while (h && ticks < 200) step(c.dt), ++ticks;
        // -1 marks a type that doesn't remove itself. Its loop ends at the cap of 200 ticks, and
        // the object is then destroyed by hand.
        if (c.ticksToGo < 0) {
            EXPECT_TRUE(h);
            scene().Destroy(&o);
            step();
        } else {
            // At 1/60 s the alpha is about 0.0318 after 50 ticks and 0.0296 after 51, so the
            // object goes within tick 51.
            EXPECT_EQ(ticks, c.ticksToGo);
        }
    }
    EXPECT_EQ(material->GetColor("_TintColor").a, 1.0f);  // the template's material is untouched
}

TEST_F(EffectsTest, TheOffsetWrapsAfterItIsShownAndParticlesNeedTheirTemplates) {
    auto material = std::make_shared<engine::Material>();
    auto& o = scene().CreateObject("Banner");
    auto& scroll = o.AddComponent<OffSetManager>();
    scroll._fSpeedX = 0.3f;
    scroll._fSpeedY = -0.1f;
    scroll._mMyMaterial = material;
    auto& particles = o.AddComponent<ParticleManager>();
    scene().FlushAwake();
    std::vector<float> shown;
    for (int i = 0; i < 5; ++i) {
        step();
        shown.push_back(material->GetTextureOffset("_MainTex").x);
    }
    // Each frame adds the whole speed, whatever its length. 1.2 is still shown, then the offset
    // restarts from 0, so 0.3 follows; subtracting 1 would give 0.5.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.2f, 0.3f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5f) << i;
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, -0.5f, 1e-5f);
    // No templates were set on this manager, so both calls must return without creating an object.
    particles.GoalEffectParticle({0, 0, 0});
    particles.GlowEffectParticle({0, 0, 0}, engine::Quat{1, 0, 0, 0});
    EXPECT_FALSE(traceHas("create"));
}

}  // namespace
