#pragma once
// The panel that ends a scoring run in the result-panel variant. Show names
// the run (new record, awesome, nice, not bad), shows its score and a reward
// of 10 gems a point, and offers either the claim button or, for a run of 20
// or more while a rewarded video is available, the bonus spinner. Hide claims
// the reward: the host app is asked to credit it, the run is ended on the
// scoreboard, the panel fades out and, after the interstitial that follows,
// a new ball starts the next run. SetBonusEntry multiplies the reward at once
// and counts its text up over 0.8 s, so a claim during the count-up already
// pays the multiplied reward.
//
// The panel's object carries a FadeInOutEffect; so do `spinner` and
// `btClaim`. Ticks: Start hides the panel. Show is called by
// ShootResultManager::Miss after a physics tick; Hide by the claim button
// and the spinner's skip; SetBonusEntry by the spinner when it stops. The
// count-up runs in the routine phase on the panel's object. Main thread only.
#include "court/ResultPanel.h"
#include "engine/Routine.h"
#include "presentation/StringMapping.h"

namespace engine {
class Text;
}

class GameResultPanel : public engine::Behaviour<GameResultPanel, ResultPanel> {
public:
    static constexpr int kGemsPerPoint = 10;
    // Runs of this many points are offered the spinner when a video is available.
    static constexpr int kSpinnerScore = 20;
    static constexpr float kCountUpSeconds = 0.8f;

    // The title of a run of score s against the best score b as stored
    // before the run.
    static StringMapping TitleFor(int s, int b);
    // Whether the run is offered the spinner (else the claim button).
    static bool OffersSpinner(int s, bool hasRewardedVideo);

    // Set in the scene.
    engine::Text* txTitle = nullptr;
    engine::Text* txScore = nullptr;
    engine::Text* txGemNum = nullptr;
    engine::GameObject* spinner = nullptr;
    engine::GameObject* btClaim = nullptr;

    // The reward on offer; recomputed by every Show.
    int numGem = 0;

    void Show() override;
    // Claims the reward and closes. Does nothing while the panel is closed,
    // so a reward is credited once.
    void Hide();
    void SetBonusEntry(int ratio) override;

    bool IsOpen() const { return isOpen_; }

protected:
    void Start() override;

private:
    engine::Routine animEntryAdder(int currentValue, int targetValue, float time);

    bool isOpen_ = false;
};
