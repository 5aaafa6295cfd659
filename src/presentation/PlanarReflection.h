#pragma once
// Marks a surface that mirrors the scene. The renderer draws a reflection pass
// for each PlanarReflection that is active and enabled, so switching the
// effect on or off is SetEnabled on this component; it holds no state of
// its own.
#include "engine/Component.h"

class PlanarReflection : public engine::Behaviour<PlanarReflection> {};
