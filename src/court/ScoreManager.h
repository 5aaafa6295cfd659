#pragma once
// The run's score and the best score (scene-wide singleton). The scoreboard
// shows the score zero-padded to two digits ("07"); the best-score line shows
// the localized prefix followed by the digits. The best score changes only
// when a run ends (ResetScore), is kept under "BESTSCORE" and the store is
// saved after each write. A run's end shows "MISS" on the scoreboard for 1 s.
//
// Ticks: Awake registers and reads "BESTSCORE"; Start subscribes to language
// changes (removed again in OnDestroy) and applies a language already set. AddScore and ResetScore are called
// from the result side after a physics tick; MissBall runs in the routine
// phase. Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SingletonSlot.h"

#include <string>

namespace engine {
class Text;
}

class ScoreManager : public engine::Behaviour<ScoreManager> {
public:
    static ScoreManager* Instance() { return slot_.get(); }

    // Set in the scene.
    engine::Text* txBestScore = nullptr;
    engine::Text* txScoreOnBoard = nullptr;

    static constexpr float kMissShowTime = 1.0f;

    // The scoreboard's form of a score: at least two digits, zero-padded.
    static std::string FormatScore(int score);

    void AddScore(int amount);
    // Ends the run: the best score is stored if beaten, the score returns to
    // 0 and the scoreboard shows "MISS" for a second.
    void ResetScore();
    int GetScore() const { return curScore; }
    int GetBestScore() const { return bestScore; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LocalizationSetup();
    void LoadDataFromPlayerPref();
    void ShowBestScore();
    void ShowScore();
    engine::Routine MissBall();

    static inline engine::SingletonSlot<ScoreManager> slot_;

    int curScore = 0;
    int bestScore = 0;
    std::string bestScoreRef;  // empty until a language is set
    engine::CallbackList::Id localizationCallback_ = 0;
    engine::RoutineId missRoutine_ = 0;  // the running MISS display, 0 when none
};
