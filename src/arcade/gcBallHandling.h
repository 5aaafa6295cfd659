#pragma once
// One ball of the catalogue, filled in the scene; no operation reads it.
#include "engine/Math.h"

#include <cstdint>
#include <string>

struct gcBallHandling {
    std::string _BallName;
    bool _isAvailable = false;
    bool _isSelected = false;
    std::string _BallTexture;  // texture names
    std::string _SelectedBallTexture;
    engine::Color _GlowColor{1, 1, 1, 1};
    float _Balldynamicfriction = 0;
    float _Ballstaticfriction = 0;
    float _Ballbouncines = 0;
    std::int32_t _BallValue = 0;
    std::int32_t _BallRating = 0;
};
