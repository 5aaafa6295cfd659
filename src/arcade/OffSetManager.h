#pragma once
// Scrolls the main texture ("_MainTex" offset) of a material by a fixed
// amount per frame tick; an offset of 1 or more is shown for one tick, then
// wraps to 0. Main thread only.
#include "engine/Component.h"
#include "engine/Material.h"

#include <memory>

class OffSetManager : public engine::Behaviour<OffSetManager> {
public:
    float _fSpeedX = 0, _fSpeedY = 0;
    float mfXoffset = 0, mfYoffset = 0;
    std::shared_ptr<engine::Material> _mMyMaterial;

protected:
    void Start() override;
    void Update() override;
};
