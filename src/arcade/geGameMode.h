#pragma once
// The arcade manager's running mode: only Arcade lets a game start.
#include <cstdint>

enum class geGameMode : std::int32_t { Default = 0, Arcade = 1 };
