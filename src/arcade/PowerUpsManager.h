#pragma once
// The power-up catalogue, the selection for the next game (at most
// _Carrycount entries, references into _TotalPowerups, which must not be
// resized once something is selected), the counts held, and the creation of
// live power-ups. Scene-wide, the last one created is instance; nothing is
// stored. Main thread only.
#include "arcade/gcPowerUpManager.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"

#include <cstdint>
#include <vector>

class PowerUpsManager : public engine::Behaviour<PowerUpsManager> {
public:
    static PowerUpsManager* instance() { return slot_.get(); }

    std::vector<gcPowerUpManager> _TotalPowerups;
    std::vector<gcPowerUpManager*> _SelectedPowerups;
    std::int32_t _Carrycount = 0;

    // Toggles the first available entry of that type in or out of the selection.
    void AddPowerUp(gePowerUpType peType);
    // Replaces the count held of every entry of that type.
    void ShopItemPurchase(gePowerUpType pePowertype, int piCount);
    // The count of the last selected entry of that type, or piCount.
    std::int32_t GetPowerupCount(gePowerUpType pePowerstype, int piCount) const;
    // One live copy of each selected entry of that type.
    void GeneratePowerUp(gePowerUpType pePowertype);
    bool IsSelected(gePowerUpType type) const;

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<PowerUpsManager> slot_;
};
