#pragma once
// Keeps its object (which must be a root) through changes of scene, from
// Awake on.
#include "engine/Component.h"

class DDOL : public engine::Behaviour<DDOL> {
protected:
    void Awake() override;
};
