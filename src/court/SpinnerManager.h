#pragma once
// The bonus spinner of the result panel (scene-wide singleton). After a run
// of 20 points or more the panel offers it; the player watches a rewarded
// video to spin it. A highlight block then steps along five multiplier cells,
// slowing by 0.01 s a step, and stops on a cell drawn in advance; the panel
// multiplies its gem reward by that cell's factor. Skipping claims the plain
// reward instead.
//
// The stop is fixed by the timing: the step delay starts at 0.1 s, so 15
// steps are always made (they bring the block from its resting cell 2 round
// to cell 2 again), and then one more step per cell until the drawn one.
// The resting cell (x1) is never drawn.
//
// Ticks: Awake registers; Start puts the block on its cell. setSpinner is
// called by GameResultPanel::Show, showSpinnerRewardedVideo and skipSpinner
// by the buttons, spin by the advert manager when the video has been watched
// (or by a host-message receiver), all on the main thread between ticks.
// startSpin runs in the routine phase on this component's object, so the
// object must stay active while the spinner is offered. It touches the
// spinner's own elements, the result panel and the advert manager.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SingletonSlot.h"

#include <array>

namespace engine {
class Text;
}
class GameResultPanel;

class SpinnerManager : public engine::Behaviour<SpinnerManager> {
public:
    static constexpr int kCellCount = 5;
    static constexpr int kRestingCell = 2;

    static SpinnerManager* Instance() { return slot_.get(); }

    // The cell a draw r in [0, 10) stops on: 0-3 the x2 cell, 4-6 the x3,
    // 7-8 the x5, 9 the x10.
    static int TargetForDraw(int r);

    // Set in the scene. The block and the cells share a parent and anchor,
    // so a cell's position is where the block covers it.
    engine::GameObject* spinner = nullptr;  // carries a FadeInOutEffect
    engine::GameObject* chooseBlock = nullptr;
    engine::GameObject* btSpin = nullptr;
    engine::GameObject* btSkip = nullptr;
    std::array<engine::GameObject*, kCellCount> targets{};
    GameResultPanel* gameResultPanel = nullptr;
    engine::Text* txScore = nullptr;
    engine::Text* txSpin = nullptr;
    engine::Text* txSkip = nullptr;
    engine::Text* txDscp = nullptr;
    engine::Text* txClaim = nullptr;

    // The factor of each cell, in row order.
    std::array<int, kCellCount> ratio{5, 3, 1, 2, 10};
    int currentPosition = kRestingCell;
    float spinTime = 0.1f;
    int target = kRestingCell;
    int numGem = 0;                             // unused
    engine::Vec3 rewardEntryInitPos{0, 0, 0};   // unused

    // Offer the spinner anew (true) or hide it at once (false).
    void setSpinner(bool b);
    // The spin button: ask for the spinner's rewarded video.
    void showSpinnerRewardedVideo();
    // The skip button: claim the plain reward and hide the spinner.
    void skipSpinner();
    // The video has been watched: draw the stop and run the spin. Ignored
    // unless the spinner is on offer and not already spinning.
    void spin();
    // The block on the resting cell, spin and skip buttons shown.
    void resetUI();
    // Captions from the active language.
    void localizedSetup();
    // From the video's completion until the bonus is handed to the panel.
    bool isSpinning() const { return spinning_; }
    // From the moment the block stands still on the drawn cell until the
    // spinner is offered or spun again: what the spin won is `ratio[target]`.
    bool hasStopped() const { return stopped_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void decideRatio();
    void MoveBlockTo(int cell);
    engine::Routine startSpin();

    static inline engine::SingletonSlot<SpinnerManager> slot_;

    bool spinning_ = false;
    bool stopped_ = false;
};
