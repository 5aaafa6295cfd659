/*
 * Runs the cycle of balls on the court: it picks a distance, hangs a ball there, opens swipe
 * input, passes the swipe to the ball's FlickItemHandler and lets go of the ball once it is
 * judged. GenerateBall sets up a new spot with map marker and camera, while MakeBall puts another
 * ball on the same spot and lifts it into place. Both refuse to act while the ball handle is
 * filled, so AfterJudged has to empty it first. respawnPoint and xPos carry the spot from one ball
 * to the next.
 */
#include "court/GameSystem.h"

#include "court/CameraControl.h"
#include "court/FlickItemHandler.h"
#include "court/ScoreManager.h"
#include "court/TouchManager.h"
#include "court/TutorialManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "host/DialogManager.h"
#include "host/JavaActivity.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"

#include <cmath>

namespace {

constexpr const char* kRookieKey = "ISROOKIE";
constexpr const char* kComboKey = "CURCOMBO";
constexpr int kTargetFrameRate = 30;
// Seconds before swipes are accepted for a freshly placed ball.
constexpr float kShowDelayClassic = 1.0f;
constexpr float kShowDelayResultPanel = 0.1f;
// A ball placed again starts this far below its resting point and rises.
constexpr float kLiftDepth = 1.0f;
constexpr float kLiftTime = 0.2f;
// The camera stands this much above the ball.
constexpr float kCameraHeight = 0.7f;
// Side offsets of the placement line: wide for normal balls (about 35
// degrees either way), narrow for the logo shot; consecutive normal balls
// stand at least kMinSideStep apart.
constexpr float kSideRange = 0.7f;
constexpr float kLogoSideRange = 0.2f;
constexpr float kMinSideStep = 0.3f;
// LogoShot is offered only once the run's score has passed this.
constexpr int kLogoShotScore = 15;
// Special-ball count-down of the result-panel variant: [4, 7).
constexpr int kBonusCountMin = 4;
constexpr int kBonusCountEnd = 7;

void PlayPanelState(engine::GameObject* panel, const char* state) {
    if (!panel) return;
    if (auto* animator = panel->GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

// Both tables are indexed by ballType, so their entries must stay in the same order and number as
// the types DecideDistance can return.
GameSystem::GameSystem()
    : dists{6.0f, 8.775f, 12.0f, 14.0f},
      strBallType{"2-Point Shot", "3-Point Shot", "3-Point Shot", "Logo Shot"} {}

// Height picks one of two linear depth scales, while x is scaled alike in both. For x 0.5 and z -6
// the marker is at about (14.4, -212.0) when y is -2.8 or more, and at about (14.4, -185.4) below
// that.
engine::Vec2 GameSystem::CourtMapPoint(engine::Vec3 p) {
    const float x = p.x * 28.89f;
    if (p.y >= -2.8f) return {x, (p.z + 2.7f) * 29.38f - 115.0f};
    return {x, (p.z + 9.5f) * 21.32f - 260.0f};
}

void GameSystem::Awake() {
    // A second controller removes its own object; the frame-rate request and
    // the preference reads below run either way.
    slot_.RegisterUnique(this);
    ctx().time().targetFrameRate = kTargetFrameRate;
    auto& prefs = ctx().prefs();
    // Written only when absent, so a player who has already thrown keeps the stored 0 on later
    // starts.
    if (!prefs.HasKey(kRookieKey)) prefs.SetInt(kRookieKey, 1);
    LoadDataFromPlayerPref();
}

void GameSystem::Start() { Setup(); }

void GameSystem::LoadDataFromPlayerPref() { currentCombo = ctx().prefs().GetInt(kComboKey, 0); }

void GameSystem::Setup() {
    ballType = 0;
    // The opening ball is fixed: type 0, straight in front of the hoop, with no random draw for
    // distance or side. It must be placed before the tutorial is bound, since this call fills the
    // ball handle.
    GenerateBall(dists[0], {0, 0, -1});
    if (txBallType) txBallType->SetText(strBallType[ballType]);
    if (IsRookie()) {
        if (auto* tutorial = TutorialManager::Instance()) tutorial->bindBall(ball.get());
    }
    if (IsClassicVersion()) {
        if (auto* ads = quillfern::core::AdManager::Instance()) {
            engine::Handle<GameSystem> self(this);
            // Only the classic variant registers a lasting callback here; the other one passes its
            // own when GameResultPanel closes. The handle keeps a late call from reaching a
            // destroyed controller.
            ads->AddOnResumeCallback([self] {
                if (auto* game = self.get()) game->RespawnBall();
            });
        }
    }
}

void GameSystem::RespawnBall() {
    ctx().log().Write("Respawnball");
    // A ball that still waits keeps its type, label and spot: drawing a new
    // type now would launch it with another distance's speed and points.
    if (ball) return;
    ballType = DecideDistance();
    float x = 0.0f;
    if (IsClassicVersion()) {
        if (txBallType) txBallType->SetText(strBallType[ballType]);
        auto& random = ctx().random();
        if (ballType == static_cast<int>(BallTypes::LogoShot)) {
            x = random.Range(-kLogoSideRange, kLogoSideRange);
        } else {
            // Redrawing always has room to succeed: even from xPos 0, the worst case, 0.8 of the
            // 1.4 wide range is still allowed.
            do {
                x = random.Range(-kSideRange, kSideRange);
            } while (std::fabs(x - xPos) < kMinSideStep);
        }
    }
    // Kept for two readers: the next draw measures its side step from it, and MakeBall rebuilds
    // the placement direction from it.
    xPos = x;
    GenerateBall(dists[ballType], {x, 0, -1});
}

int GameSystem::DecideDistance() {
    int n = 1;
    if (IsClassicVersion()) {
        const auto* score = ScoreManager::Instance();
        // A score of 15 still draws from the three nearer types and 16 adds the fourth. The
        // result-panel variant keeps n at 1 and so gets type 0 each time.
        n = (score ? score->GetScore() : 0) <= kLogoShotScore ? 3 : 4;
    }
    return ctx().random().Range(0, n);
}

void GameSystem::GenerateBall(float distance, engine::Vec3 direction) {
    ctx().log().Write("Generate ball");
    // A ball that has not been judged is never replaced.
    if (ball) return;
    if (!ballPrefab) {
        ctx().log().Error("GameSystem: no ball template set, no ball placed");
        return;
    }
    if (IsClassicVersion()) {
        PlayPanelState(gameInfoPanel, "GameInfoShow");
        StartRoutine(EnableBall(kShowDelayClassic));
    } else {
        if (gameInfoPanel) gameInfoPanel->SetActive(false);
        StartRoutine(EnableBall(kShowDelayResultPanel));
    }
    const int p = GoalPoints();
    bonusCounter = ctx().random().Range(kBonusCountMin, kBonusCountEnd);
    // Input is closed after EnableBall was started, but that routine waits out its delay first, so
    // the opening still comes last.
    SetTouchEnabled(false);
    // Normalising keeps the ball at the full distance whatever the side offset: with x 0.7 and
    // distance 6 it stands about 3.4 to the side and 4.9 in front. The handler gets the raw
    // direction instead.
    const engine::Vec3 line = engine::SafeNormalize(direction);
    respawnPoint = GetHoopPosition() + line * distance;
    CalibratePosition();
    engine::GameObject* placed = SpawnHangingBall(respawnPoint);
    if (auto* handler = placed->GetComponent<FlickItemHandler>()) {
        // Marks the ball that costs a life in the result-panel variant; balls from MakeBall are
        // not marked and fly without that charge.
        handler->SetFirstBall();
        handler->Setup(direction, p);
    }
    if (auto* camera = CameraControl::Instance()) {
        // The eye stands distB further out on the line from hoop to ball, so ball and hoop line up
        // in the picture.
        const engine::Vec3 position =
            placed->transform().position() + line * distB + engine::Vec3{0, kCameraHeight, 0};
        camera->setPosition(position, respawnPoint);
    }
}

void GameSystem::CalibratePosition() {
    if (!curPosTransform) return;
    const engine::Vec2 marker = CourtMapPoint(respawnPoint);
    curPosTransform->transform().SetLocalPosition({marker.x, marker.y, 0});
}

// Callers check ballPrefab first. The body is frozen so that the ball hangs still until
// FlickItemHandler::Release turns physics back on.
engine::GameObject* GameSystem::SpawnHangingBall(engine::Vec3 position) {
    engine::GameObject& placed = scene().Instantiate(*ballPrefab, position, engine::Quat{1, 0, 0, 0});
    if (auto* body = placed.GetComponent<engine::RigidBody>()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    ball = engine::Handle<engine::GameObject>(&placed);
    return &placed;
}

void GameSystem::MakeBall() {
    ctx().log().Write("MakeBall");
    if (ball) {
        ctx().log().Write("NULLBALL");
        return;
    }
    if (!ballPrefab) {
        ctx().log().Error("GameSystem: no ball template set, no ball placed");
        return;
    }
    const engine::Vec3 direction{xPos, 0, -1};
    const int p = GoalPoints();
    SetTouchEnabled(false);
    engine::GameObject* placed = SpawnHangingBall(respawnPoint - engine::Vec3{0, kLiftDepth, 0});
    auto* handler = placed->GetComponent<FlickItemHandler>();
    if (handler) handler->Setup(direction, p);
    // Tested before the decrement: a counter of 4 lets four balls pass as normal and makes the
    // fifth special, after which a new count is drawn.
    const bool bonusDue = bonusCounter <= 0;
    --bonusCounter;
    if (bonusDue && !IsClassicVersion()) {
        if (handler) handler->SetSpecialBall();
        bonusCounter = ctx().random().Range(kBonusCountMin, kBonusCountEnd);
    }
    StartRoutine(LiftBall(kLiftTime));
}

engine::Routine GameSystem::LiftBall(float liftTime) {
    float elapsed = 0.0f;
    engine::GameObject* rising = ball.get();
    const engine::Vec3 start = rising ? rising->transform().position() : respawnPoint;
    while (true) {
        // Fetched anew after each wait, because the ball may be destroyed between frames.
        rising = ball.get();
        // The ball went away before it arrived: nothing is left to throw.
        if (!rising) co_return;
        if (elapsed >= liftTime) {
            // Snaps to the exact spot, since the last step may overshoot the time. Input opens
            // only now: a ball thrown while rising would have its position overwritten by this
            // routine.
            rising->transform().SetPosition(respawnPoint);
            SetTouchEnabled(true);
            co_return;
        }
        rising->transform().SetPosition(engine::Lerp(start, respawnPoint, elapsed / liftTime));
        elapsed += ctx().time().deltaTime;
        co_await engine::NextFrame{};
    }
}

engine::Routine GameSystem::EnableBall(float delay) {
    co_await engine::WaitSeconds(delay);
    SetTouchEnabled(true);
}

void GameSystem::SetTouchEnabled(bool on) {
    if (auto* touch = TouchManager::Instance()) touch->setEnable(on);
}

void GameSystem::OnShoot(engine::Vec3 dir) {
    engine::GameObject* current = ball.get();
    if (!current) return;  // swipe input is off whenever no ball waits
    if (IsClassicVersion()) {
        using quillfern::core::SystemState;
        auto* lives = quillfern::core::LifeManager::Instance();
        // Without a LifeManager the count is 0 and the throw is refused, so lives cannot be null
        // where a life is spent below. Each classic throw costs one life, not just the first.
        const int hp = lives ? lives->GetNumLife() : 0;
        if (hp <= 0 && SystemState::ShouldAutoRefill()) {
            if (auto* activity = quillfern::core::JavaActivity::Instance()) activity->ShowLuckyDialog();
            return;
        }
        if (hp <= 0) {
            if (auto* dialogs = quillfern::core::DialogManager::Instance())
                dialogs->openDialog(SystemState::HasRewardedVideo() ? 1 : 0);
            return;
        }
        lives->UseOneLife();
        PlayPanelState(gameInfoPanel, "GameInfoHide");
    }
    if (auto* handler = current->GetComponent<FlickItemHandler>()) handler->OnShoot(dir);
    if (IsRookie()) {
        if (auto* tutorial = TutorialManager::Instance()) tutorial->SetNotRookie();
        else SetNotRookie();
    }
}

// FlickItemHandler::Judge calls this before it reports the result, so a report that asks for the
// next ball at once finds the handle empty and is not turned away.
void GameSystem::AfterJudged() {
    ctx().log().Write("AfterJudged");
    // The judged ball keeps bouncing; its own handler removes it.
    ball.reset();
}

engine::Vec3 GameSystem::GetHoopPosition() const {
    // With no hoop set, the world origin stands in for both placing and aiming, so the two still
    // agree.
    return hoop ? hoop->transform().position() : engine::Vec3{0, 0, 0};
}

void GameSystem::SetNotRookie() { ctx().prefs().SetInt(kRookieKey, 0); }

bool GameSystem::IsRookie() const { return ctx().prefs().GetInt(kRookieKey, 1) == 1; }
