#pragma once
// Keeps its object through changes of scene, from Awake on. An object below
// a parent is moved to the root first, keeping its place in the world.
#include "engine/Component.h"

class DDOL : public engine::Behaviour<DDOL> {
protected:
    void Awake() override;
};
