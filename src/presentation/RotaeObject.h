#pragma once
// Spins a scene object about a world axis at `_RotationSpeed` degrees per
// second of frame time.
#include "engine/Component.h"

#include <cstdint>

class RotaeObject : public engine::Behaviour<RotaeObject> {
public:
    enum geTypeofRotation : std::int32_t { XRotation = 0, YRotation = 1, ZRotation = 2 };

    // Set in the scene; any other axis value leaves the object still.
    geTypeofRotation _TypeofRotation = YRotation;
    float _RotationSpeed = 0.0f;

protected:
    void Update() override;
};
