#pragma once
// One power-up of PowerUpsManager's catalogue, set in the scene.
#include "arcade/gePowerUpType.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

struct gcPowerUpManager {
    std::string _PowerupName;
    bool _isAvailable = false;
    gePowerUpType _Poweruptype = gePowerUpType::Homeball;
    std::int32_t _Count = 0;  // the count held
    std::string _PowerupNormalTexture;  // texture names of its button
    std::string _PowerUpDisabledTexture;
    engine::GameObject* _Powerupreference = nullptr;  // template carrying PowerUpHandler
};
