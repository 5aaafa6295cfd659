#pragma once
// The arcade power-ups.
#include <cstdint>

enum class gePowerUpType : std::int32_t { Homeball = 0, Fireball = 1 };
