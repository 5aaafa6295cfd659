#pragma once
// The shooting court's controller (scene-wide singleton) and the owner of the
// one ball that waits to be thrown.
//
// It chooses the type of each new ball (and with it the distance from the
// hoop and the points of a goal), places the ball on a line that runs out
// from the hoop, points the camera at it, moves the player's marker on the
// court map, shows the ball-type label, and keeps swipe input off while a
// ball is brought in. OnShoot is the throw gate: in the classic variant
// every throw costs one HP.
//
// Ticks: Awake registers and reads the preference store; Start runs Setup,
// which places the first ball. OnShoot runs in the swipe input's frame tick;
// AfterJudged after a physics tick (from the ball's contact handler);
// RespawnBall and MakeBall from the result side and the advert manager's
// resume callback. EnableBall and LiftBall run in the routine phase.
// Main thread only. Neighbours are reached through their Instance at the
// moment of use; a missing one is skipped.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SingletonSlot.h"

#include <array>
#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class GameSystem : public engine::Behaviour<GameSystem> {
public:
    enum class BallTypes : int { PerimeterShot = 0, ThreePointShot = 1, BigThree = 2, LogoShot = 3 };
    static constexpr int kBallTypeCount = 4;

    static GameSystem* Instance() { return slot_.get(); }
    // Classic variant (true) or result-panel variant (false).
    static bool IsClassicVersion() { return isClassicVersion_; }
    // A start-up setting: called once, before the court scene is built, from
    // the game settings. Nothing changes it while the game runs.
    static void SelectVariant(bool classic) { isClassicVersion_ = classic; }

    // Where a resting point shows on the court map: the marker's local
    // position under the map. Two calibrations of the one map graphic,
    // chosen by the height of the point (the hoop object's height).
    static engine::Vec2 CourtMapPoint(engine::Vec3 restingPoint);

    // Set in the scene.
    engine::GameObject* ballPrefab = nullptr;  // template tagged "Ball" with a FlickItemHandler
    engine::GameObject* hoop = nullptr;        // its world position is the hoop position
    engine::GameObject* gameInfoPanel = nullptr;  // animator with "GameInfoShow" / "GameInfoHide"
    engine::RectTransform* curPosTransform = nullptr;  // the player's marker on the court map
    engine::Text* txBallType = nullptr;
    engine::Text* txBestRecord = nullptr;  // shown as the scene built it
    engine::Text* txCombo = nullptr;       // shown as the scene built it

    GameSystem();

    // Before the first frame: the first ball, a PerimeterShot straight in
    // front of the hoop.
    void Setup();
    // The throw gate; dir is the swipe in screen pixels with z = 0.
    void OnShoot(engine::Vec3 dir);
    // A new ball type and side offset, and a ball placed there. While a ball
    // still waits (a resume the host app reports before the throw) nothing
    // changes.
    void RespawnBall();
    // A ball of the current type again at the current resting point.
    void MakeBall();
    // The current ball has been judged; the next one may be placed.
    void AfterJudged();
    engine::Vec3 GetHoopPosition() const;
    int GetBallType() const { return ballType; }
    // The player has made a first throw ("ISROOKIE" = 0).
    void SetNotRookie();
    void AddCombo() {}
    void ResetCombo() {}
    int GetCombo() const { return currentCombo; }

    // The ball waiting to be thrown, or null once it has been judged.
    engine::GameObject* GetBall() const { return ball.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void GenerateBall(float distance, engine::Vec3 direction);
    int DecideDistance();
    void CalibratePosition();
    bool IsRookie() const;
    void LoadDataFromPlayerPref();
    // A fresh copy of the ball template at `position`, hanging still.
    engine::GameObject* SpawnHangingBall(engine::Vec3 position);
    int GoalPoints() const { return ballType == 0 ? 2 : 3; }
    void SetTouchEnabled(bool on);
    engine::Routine LiftBall(float liftTime);
    engine::Routine EnableBall(float delay);

    static inline engine::GameLocal<bool> isClassicVersion_{true};
    static inline engine::SingletonSlot<GameSystem> slot_;

    engine::Handle<engine::GameObject> ball;
    engine::Vec3 respawnPoint{0, 0, 0};
    [[maybe_unused]] float distA = 12.0f;  // kept from the court's first layout; nothing reads it
    float distB = 3.0f;   // how far behind the ball the camera stands
    std::array<float, kBallTypeCount> dists{};
    std::array<std::string, kBallTypeCount> strBallType{};
    int currentCombo = 0;
    int ballType = 0;
    float xPos = 0.0f;
    int bonusCounter = 0;
};
