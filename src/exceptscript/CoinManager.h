#pragma once
// The ExceptScript framework's coin display (scene-wide singleton). The
// host keeps the balance (`realCoins`, set by setGems); earned coins count
// at once in the shown total realCoins + coinToHold + coinToAsk and are sent
// to the host in batches: from the first earning on, every frame adds the
// frame time to `timer`, and once it passes 3 s with coins waiting they are
// requested together (ExceptScript::JavaActivity::queryForCoin), `timer`
// restarts and they become `coinToHold` (replacing what was held) until the
// host confirms. askForCoinWithAnim counts the shown number up over 0.3 s in
// a routine of this component, ending on the total as it is then. Main
// thread only.
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

namespace engine {
class Text;
}

namespace ExceptScript {

class CoinManager : public engine::Behaviour<CoinManager> {
public:
    static CoinManager* Instance() { return slot_.get(); }

    static constexpr float kBatchSeconds = 3.0f;
    static constexpr float kCountUpSeconds = 0.3f;

    engine::Text* txNumCoin = nullptr;  // set in the scene

    // Earned coins: shown at once, requested with the next batch.
    void askForCoinFromServer(int n);
    // The same, the shown number counting up to the new total.
    void askForCoinWithAnim(int n);
    // Shows the total and keeps it in coinDisplay.
    void updateCoinPanel();
    // setGems: the host's balance; the panel shows it only when that raises
    // the shown total (a lower one waits for the next refresh).
    void setNumCoin(int n);

    int realCoins = 0;
    int coinToHold = 0;
    int coinToAsk = 0;
    int coinDisplay = 0;
    float timer = 0.0f;
    bool startAsk = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { countingUp_ = false; }  // its routine ends with it

private:
    int Total() const;
    void Show(int value);
    engine::Routine CountUp(int from);

    bool countingUp_ = false;

    static inline engine::SingletonSlot<CoinManager> slot_;
};

}  // namespace ExceptScript
