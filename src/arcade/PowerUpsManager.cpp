/*
 * Tracks which catalogue entries are picked for the next game and makes their scene copies. The
 * selection holds pointers into _TotalPowerups, so a count written by ShopItemPurchase shows at
 * once in GetPowerupCount. AddPowerUp changes the selection, and GeneratePowerUp and the queries
 * read it.
 */
#include "arcade/PowerUpsManager.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>

void PowerUpsManager::Awake() { slot_.KeepLast(this); }

void PowerUpsManager::AddPowerUp(gePowerUpType peType) {
    gcPowerUpManager* entry = nullptr;
    for (auto& e : _TotalPowerups)
        if (e._Poweruptype == peType && e._isAvailable) {
            entry = &e;
            break;
        }
    if (!entry) return;
    auto it = std::find(_SelectedPowerups.begin(), _SelectedPowerups.end(), entry);
    // Removal comes before the capacity check, so a full selection can still be reduced. With
    // _Carrycount 2 and two entries picked, a third is ignored until one of them is toggled out.
    if (it != _SelectedPowerups.end()) {
        _SelectedPowerups.erase(it);
        return;
    }
    if (static_cast<std::int32_t>(_SelectedPowerups.size()) < _Carrycount) _SelectedPowerups.push_back(entry);
}

void PowerUpsManager::ShopItemPurchase(gePowerUpType pePowertype, int piCount) {
    // Entries that are not available get the new count too, unlike in AddPowerUp, which passes
    // them over.
    for (auto& e : _TotalPowerups)
        if (e._Poweruptype == pePowertype) e._Count = piCount;
}

std::int32_t PowerUpsManager::GetPowerupCount(gePowerUpType pePowerstype, int piCount) const {
    std::int32_t result = piCount;
    // The walk goes on after a match, which is why the last one decides; piCount comes back only
    // when no selected entry has the type.
    for (const auto* e : _SelectedPowerups)
        if (e->_Poweruptype == pePowerstype) result = e->_Count;
    return result;
}

bool PowerUpsManager::IsSelected(gePowerUpType type) const {
    for (const auto* e : _SelectedPowerups)
        if (e->_Poweruptype == type) return true;
    return false;
}

void PowerUpsManager::GeneratePowerUp(gePowerUpType pePowertype) {
    // A copy: a new power-up's creation never changes the walk.
    const std::vector<gcPowerUpManager*> selected = _SelectedPowerups;
    for (const auto* e : selected) {
        // A selected entry without a template is skipped, and the others of the type are still
        // created.
        if (e->_Poweruptype != pePowertype || !e->_Powerupreference) continue;
        const auto& t = e->_Powerupreference->transform();
        scene().Instantiate(*e->_Powerupreference, t.position(), t.rotation());
    }
}
