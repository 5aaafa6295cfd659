/*
 * Schedules the delayed destruction of its own object from Start.
 */
#include "presentation/AutoDestroy.h"

#include "engine/Scene.h"

void AutoDestroy::Start() { scene().Destroy(&gameObject(), kLifetime); }
