#pragma once
// Holds the catalogue's place in the scene; it has no fields and no operations.
#include "engine/Component.h"

class BallandEnvironmentManager : public engine::Behaviour<BallandEnvironmentManager> {};
