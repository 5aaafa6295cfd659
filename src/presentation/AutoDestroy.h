#pragma once
// Destroys its object 5 seconds of game time after its first frame: floating
// texts and effects clean up after themselves.
#include "engine/Component.h"

class AutoDestroy : public engine::Behaviour<AutoDestroy> {
public:
    static constexpr float kLifetime = 5.0f;

protected:
    void Start() override;
};
