#include "court/FlickItemHandler.h"

#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TouchManager.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "host/DialogManager.h"
#include "host/JavaActivity.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

bool IsFloor(const engine::GameObject& o) {
    const auto& n = o.name();
    return o.CompareTag("Basketcourt") || n == "MAIN_GROUND_01" || n == "Stairs_01" || n == "MainSpeaker";
}

bool IsRing(const engine::GameObject& o) {
    return o.CompareTag("BasketRing") || o.name() == "BasketHook";
}

// A swish's burst: whiter, larger and faster, a second wave on top of the
// effect's own. The effect draws from its own particle source, never from
// the game's.
void Brighten(engine::ParticleSystem& burst) {
    burst.startColor = {1.0f, 1.0f, 0.85f, 1};
    burst.endColor = {1.0f, 0.7f, 0.15f, 0};
    burst.size *= 1.6f;
    burst.speed *= 1.4f;
    burst.Play();
}

// The special ball glows from within while its fire burns. Its material is
// copied first: the template's is shared by every ball.
void Glow(engine::MeshRenderer& renderer) {
    if (!renderer.material) return;
    auto own = std::make_shared<engine::Material>(*renderer.material);
    own->SetColor("_Emission", {0.55f, 0.16f, 0.02f, 1});
    renderer.material = std::move(own);
}

}  // namespace

void FlickItemHandler::Setup(engine::Vec3 placementDir, int goalPoints) {
    dir = placementDir;
    point = goalPoints;
}

void FlickItemHandler::SetFirstBall() { isFirstBall = true; }

void FlickItemHandler::SetSpecialBall() {
    if (particleFire) particleFire->SetActive(true);
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) Glow(*renderer);
    isBonusBall = true;
}

void FlickItemHandler::Start() { isJudged = false; }

void FlickItemHandler::RemapReferences(const engine::CloneMap& map) {
    particleFire = map.Map(particleFire);
}

engine::Vec2 FlickItemHandler::GroundDirection(engine::Vec2 toHoop, float dx, float dy, int score) {
    const engine::Vec2 t = engine::SafeNormalize(toHoop);
    // A quarter turn to the right in the ground plane; a ball looking straight
    // along an axis gets +x exactly.
    const engine::Vec2 side = t.x == 0.0f ? engine::Vec2{1, 0} : engine::Vec2{t.y, -t.x};
    // Forward always outweighs the side by 3.5 to 1, so a throw never turns
    // more than about 15.9 degrees off the line to the hoop.
    const float forward = std::max(3.0f * dy, std::fabs(3.5f * dx));
    float sideways = dx;
    // Nearly vertical swipes fly straight; the straight zone narrows as the
    // run's score climbs past 10.
    const int k = std::max(score - 10, 0);
    if (std::fabs(dx) * static_cast<float>(2 * k + 20) < forward) sideways = 0.0f;
    return engine::SafeNormalize(t * forward + side * sideways);
}

FlickItemHandler::Launch FlickItemHandler::LaunchFor(int ballType) {
    switch (ballType) {
        case 0: return {1.7f, 5.08f, 5.12f};
        case 1: return {1.4f, 6.49f, 6.51f};
        case 2: return {1.4f, 7.208f, 7.22f};
        default: return {1.43f, 7.585f, 7.595f};
    }
}

FlickItemHandler::ContactKind FlickItemHandler::Classify(const engine::GameObject& o, bool frameMaySound) {
    if (IsFloor(o)) return ContactKind::Floor;
    if (IsRing(o)) return ContactKind::Ring;
    if (o.CompareTag("BackBoard") || (frameMaySound && o.name() == "MAIN_BASKET_HOOP_FRAM"))
        return ContactKind::Board;
    return ContactKind::Other;
}

bool FlickItemHandler::IsScoreTrigger(const engine::GameObject& o) {
    return o.CompareTag("ScoreObject") || o.name() == "ScoreManager";
}

void FlickItemHandler::OnShoot(engine::Vec3 swipe) {
    if (!GameSystem::IsClassicVersion() && isFirstBall && !SpendLifeForFirstBall()) return;
    Release(swipe);
}

bool FlickItemHandler::SpendLifeForFirstBall() {
    using namespace quillfern::core;
    auto* lives = LifeManager::Instance();
    if (!lives) return true;
    if (lives->GetNumLife() <= 0) {
        if (SystemState::ShouldAutoRefill()) {
            if (auto* activity = JavaActivity::Instance()) activity->ShowLuckyDialog();
        } else if (auto* dialogs = DialogManager::Instance()) {
            dialogs->openDialog(SystemState::HasRewardedVideo() ? 1 : 0);
        }
        return false;
    }
    lives->UseOneLife();
    return true;
}

void FlickItemHandler::Release(engine::Vec3 swipe) {
    auto* game = GameSystem::Instance();
    auto* body = GetComponent<engine::RigidBody>();
    if (!game || !body) {
        ctx().log().Error("FlickItemHandler: no court controller or rigid body; the ball stays put");
        return;
    }
    if (!std::isfinite(swipe.x) || !std::isfinite(swipe.y)) {
        ctx().log().Error("FlickItemHandler: swipe is not a number; thrown straight");
        swipe = {0, 1, 0};
    }

    const engine::Vec3 hoop = game->GetHoopPosition();
    const engine::Vec3 at = transform().position();
    auto* score = ScoreManager::Instance();
    const engine::Vec2 g = GroundDirection({hoop.x - at.x, hoop.z - at.z}, swipe.x, swipe.y,
                                           score ? score->GetScore() : 0);
    const int type = game->GetBallType();
    const Launch launch = LaunchFor(type);
    const engine::Vec3 u{g.x, launch.lift, g.y};
    auto& random = ctx().random();
    const float speed = random.Range(launch.minSpeed, launch.maxSpeed);

    body->SetKinematic(false);
    body->SetUseGravity(true);
    if (auto* sound = SoundManager::Instance()) sound->BallFickingSoundEvent();
    body->AddImpulse(u * speed * body->mass);
    // Drawn one after the other so a seed fixes the spin.
    const int a = random.Range(50, 100);
    const int b = random.Range(50, 100);
    const int c = random.Range(50, 100);
    body->AddTorque({static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
    if (auto* touch = TouchManager::Instance()) touch->setEnable(false);

    auto& trace = ctx().trace();
    if (trace.enabled())
        trace.Emit("shot", {{"type", type}, {"speed", speed}, {"ground", {g.x, g.y}},
                            {"swipe", {swipe.x, swipe.y}}});
}

void FlickItemHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    switch (Classify(*collision.gameObject, mbbackboard)) {
        case ContactKind::Floor:
            OnFloor();
            break;
        case ContactKind::Ring:
            touchedHoop_ = true;
            if (auto* sound = SoundManager::Instance()) sound->RingHittingSoundEvent();
            break;
        case ContactKind::Board:
            touchedHoop_ = true;
            if (auto* sound = SoundManager::Instance()) sound->BoardHittingSoundEvent();
            mbbackboard = false;
            ctx().log().Write("Board");
            break;
        case ContactKind::Other:
            break;
    }
}

void FlickItemHandler::OnFloor() {
    if (auto* sound = SoundManager::Instance()) sound->BallBounceSoundEvent(mfbouncecounter);
    // No lower bound: the sound layer decides how a factor of zero or less
    // sounds. Kept on whole tenths, so the fourth bounce passes exactly 0
    // rather than the float residue of three subtractions.
    mfbouncecounter = std::round((mfbouncecounter - 0.1f) * 10.0f) / 10.0f;
    if (!isJudged) Judge(false);
    StartRoutine(MoveBall(1.0f));
}

void FlickItemHandler::OnTriggerEnter(engine::Collider& other) {
    if (isJudged || !IsScoreTrigger(other.gameObject())) return;
    if (particleGoal) {
        const engine::Vec3 at = other.transform().position() + engine::SafeNormalize(dir);
        engine::GameObject& effect = scene().Instantiate(*particleGoal, at, engine::Quat{1, 0, 0, 0});
        auto* burst = effect.GetComponent<engine::ParticleSystem>();
        if (burst && !touchedHoop_) Brighten(*burst);
    }
    if (isBonusBall) point = 5;
    if (!touchedHoop_) {
        if (auto* sound = SoundManager::Instance()) sound->DirectScoreSoundEvent();
    }
    Judge(true);
}

void FlickItemHandler::Judge(bool goal) {
    // Flagged before reporting: the reports may place the next ball at once,
    // and nothing they start may judge this ball a second time.
    isJudged = true;
    if (auto* game = GameSystem::Instance()) game->AfterJudged();
    auto& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("judged", {{"goal", goal}, {"point", goal ? point : 0}});
    auto* results = ShootResultManager::Instance();
    if (!results) return;
    if (goal) results->Goal(point);
    else results->Miss();
}

engine::Routine FlickItemHandler::MoveBall(float time) {
    co_await engine::WaitSeconds(time);
    scene().Destroy(&gameObject());
}
