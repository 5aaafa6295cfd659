#pragma once
// The arcade scene's own controls, which make the mode's parts a game:
//   menu      — the main menu's title, "Start" (to SelectionScreen) and
//               "Demo"; in SelectionScreen the "Homeball" and "Fireball"
//               toggles (the chosen one lit; choosing the other swaps them,
//               a refusal says why for 2 s) with their counts left and a
//               line on what each does; "Play again" on game over. Buttons
//               and texts are sized in the menu's reference units
//               (UIManager::ReferenceScale) and every button clicks, the
//               menu's own ones too (seen as their state changes).
//   screen    — the pause dims the court under "Paused"; in the last ten
//               seconds the clock turns red and ticks once a second; game
//               over chimes for a new best ("New best!") and plays the
//               session-over sound otherwise.
//   play      — once the first ball of a game hangs, OnStartGamePlay; each
//               judged ball (a goal in the score trigger or its first floor
//               contact, once per ball) scores 2, or 3 if thrown while a
//               Fireball burned, emits "judged", and brings the next ball 0.5 s later
//               under the same mark (not while paused, not after the
//               countdown); judged balls go 1 s after their first floor
//               contact. Generated balls join _GeneratedBalls.
//   game over — when the countdown has ended and no thrown ball waits for
//               its judgement: OnGameOver, UpadateGameOverCount(1), the best
//               score under "ArcadeBestScore", and the score screen.
//   pause     — "Pause" raises OnPause, "Resume" OnResume and switches the
//               flick input on again while the countdown runs; the back key
//               (Escape in a window) pauses and resumes during play.
//   power-ups — at game start each selected power-up is created and one of
//               its count held is used; each ends after kPowerUpSeconds of
//               unpaused play (its object is destroyed). Fireball: a ball
//               thrown while it burns has the fire effect and scores 3, even
//               if it lands after the power-up's end; Homeball: every ball
//               thrown while it lasts homes in on the ring (ArcadeBall).
//   effects   — goal: the goal effect at the ring; ring or board: a glow at
//               the contact and a shake of the net.
//   demo      — "Demo" starts a game without play, glides the camera mark,
//               generates a ball and launches it through the recording
//               camera after 1.5 s; after its judgement the menu returns.
// A thrown ball not judged within kGiveUpSeconds counts as a miss (logged
// "Unjudged"), so a lodged ball can never stall the game.
//
// Ticks: Update, OnGUI; the ball reports arrive after a physics tick. The
// HUD texts change only when their value does; a frame in which a ball hangs
// allocates nothing. Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "arcade/UIManager.h"
#include "engine/Math.h"

#include <string>

#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace scenes {

class ArcadeBall;

class ArcadeDirector : public engine::Behaviour<ArcadeDirector> {
public:
    static constexpr float kNextBallDelay = 0.5f;
    static constexpr float kRemoveAfterFloor = 1.0f;
    static constexpr float kGiveUpSeconds = 8.0f;
    static constexpr float kPowerUpSeconds = 15.0f;
    static constexpr int kGoalPoints = 2;
    static constexpr int kFireballPoints = 3;
    static constexpr int kStartingCount = 3;
    static constexpr int kLastSeconds = 10;
    static constexpr engine::Color kLastSecondsColour{1.0f, 0.35f, 0.25f, 1.0f};

    // Set in the scene.
    engine::Text* timeText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* resultText = nullptr;  // the game-over score and best
    engine::GameObject* hud = nullptr;   // shown during play
    engine::GameObject* resultPanel = nullptr;
    engine::GameObject* pausedPanel = nullptr;  // dims the court and says "Paused"
    engine::GameObject* powerUpPanel = nullptr;  // shown while a power-up is live
    engine::Text* powerUpText = nullptr;         // its name and seconds left
    engine::GameObject* net = nullptr;   // shaken by rim contacts
    engine::Vec3 ringCentre{0, 0, 0};

    int score() const { return score_; }
    int best() const { return best_; }
    bool playing() const { return running_; }
    bool paused() const { return paused_; }

    // Reports of ArcadeBall.
    void OnGoal(ArcadeBall& ball);
    void OnFloor(ArcadeBall& ball);
    void OnRim(ArcadeBall& ball, engine::Vec3 point, bool board);

protected:
    void Start() override;
    void Update() override;
    void OnGUI(engine::ImmediateGui& gui) override;

private:
    void OnGameStartEvent();
    void StartGame();
    void StartDemo();
    void EndGame();
    void EndDemo();
    void Pause();
    void Resume();
    void Judge(ArcadeBall& ball, bool goal);
    void NextBall();
    void TrackNewBall();
    void FollowThrows();
    void FollowPowerUps();
    void UpdateHud();
    bool FireballLive() const;
    bool HomeballLive() const;
    bool BallInFlight() const;
    bool CountdownOver() const;
    // Pause is offered from the start of play until the countdown ends.
    bool CanPause() const;
    void TogglePowerUp(int type);
    void Refuse(std::string why);
    void Click();
    void FollowMenu();
    // While "TaptoStart" waits, a copy of the ball hangs where the first one will.
    void ShowBallBeforeStart();
    int HeldCount(int type) const;

    int score_ = 0;
    int best_ = 0;
    bool running_ = false;     // a game between "TaptoStart" and game over
    bool playStarted_ = false;
    bool paused_ = false;
    bool demo_ = false;
    double nextBallAt_ = -1;
    double pausedAt_ = 0;
    double demoEndsAt_ = -1;
    engine::Handle<engine::GameObject> current_;  // the newest ball
    engine::Handle<engine::GameObject> preview_;  // the ball shown before the start
    engine::Handle<engine::GameObject> powerUps_[2];
    engine::Vec3 markPosition_{0, 0, 0};
    engine::Quat markRotation_{1, 0, 0, 0};
    long trackedFrame_ = 0;
    int shownSeconds_ = -1;
    int shownScore_ = -1;
    std::string shownPowerUp_ = "-";
    UIManager::UIState shownMenu_ = UIManager::UIState::MainMenuScreen;
    std::string refusal_;
    double refusedUntil_ = -1;
};

}  // namespace scenes
