#pragma once
// One zone of the court with its flick positions, filled in the scene; no
// operation reads it.
#include "arcade/gcFlickPositionsWithAngle.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class ZoneHandler : public engine::Behaviour<ZoneHandler> {
public:
    std::string _ZoneName;
    std::vector<gcFlickPositionsWithAngle> _FlickPositionsWithAngle;
};
