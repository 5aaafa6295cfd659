#pragma once
// Keeps its object on a circle of `fRadius` around a point 0.17 below
// `target`, in its own plane of constant z, on the side towards the pointer
// as the main camera sees it. Acts every frame tick where frames show the
// scene (a prop only moves for the picture); placed on scene props, no other
// code calls it. Main thread only.
#include "engine/Component.h"

class BasketHandler : public engine::Behaviour<BasketHandler> {
public:
    // Set in the scene.
    engine::GameObject* target = nullptr;
    float fRadius = 1.0f;

protected:
    void Update() override;
};
