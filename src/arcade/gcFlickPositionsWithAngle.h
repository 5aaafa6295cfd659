#pragma once
// One flick position of a zone, filled in the scene; no operation reads it.
#include "engine/Math.h"

#include <cstdint>

struct gcFlickPositionsWithAngle {
    engine::Vec3 _ZoneFlickPositions{0, 0, 0};
    float _Throwangle = 0, _ThrowangleforIphone = 0, _ThrowangleforIpadHD = 0;
    float _Projectileangle = 0, _ProjectileangleforIphone = 0, _ProjectileangleforIpadHD = 0;
    std::int32_t _DefaultScoreValue = 0;
};
