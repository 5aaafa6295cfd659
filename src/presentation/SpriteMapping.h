#pragma once
// The localized picture slots, in the order of the scene's sprite arrays.
#include <cstdint>

enum class SpriteMapping : std::int32_t {
    AskForRewardedVideo = 0,
};

inline constexpr int kSpriteSlotCount = 1;
