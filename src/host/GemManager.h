#pragma once
// The gem counter (scene-wide singleton). The host app keeps the balance;
// `Amount` is what it last reported (setGems). Earning counts the counter up
// at once over 0.4 s while the host app is asked to credit the gems; the
// reported balance is shown when that count-up has finished. Spending shows
// the waiting panel until the host app confirms (onConsumeResultReceived) or
// 10 s pass. All timing runs in routines of this component, on game time.
// Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}
class FadeInOutEffect;

namespace quillfern::core {

class GemManager : public engine::Behaviour<GemManager> {
public:
    static GemManager* Instance() { return slot_.get(); }

    // Set in the scene.
    engine::Text* txAmount = nullptr;
    FadeInOutEffect* waitingPanel = nullptr;

    // Credits n gems (n <= 0: nothing happens).
    void AskForGemFromServer(int n);
    // Spends n gems and runs `action` (may be empty) when the host app
    // confirms in time (n <= 0: nothing happens).
    void ConsumeGemFromServer(int n, std::function<void()> action);
    // setGems: the host app's new balance.
    void SetAmount(int targetAmount);
    // updateGemUI, and before the first frame: shows Amount in plain digits.
    void UpdateGemPanel();
    // onConsumeResultReceived.
    void ConsumeCallback();

    int Amount() const { return amount_; }

    // A whole number with English thousands separators ("1,230"), rounded
    // half away from zero, as the count-up writes it.
    static std::string FormatN0(double value);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine NumberTransition(int originalAmount, int changeAmount, float transitionTime);
    engine::Routine SyncWait();
    engine::Routine WaitingTimeout();

    int amount_ = 0;
    engine::RoutineId addingRoutine = 0;   // 0: no count-up running
    engine::RoutineId waitingRoutine = 0;  // 0: no spending request waiting
    engine::CallbackList consumeCallbackEvent;

    static inline engine::SingletonSlot<GemManager> slot_;
};

}  // namespace quillfern::core
