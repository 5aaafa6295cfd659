/*
 * Adds a turn scaled by frame time, so a 0.05 s frame turns 10 degrees.
 */
#include "presentation/LoadingCircle.h"

#include "engine/Engine.h"

void LoadingCircle::Update() { transform().Rotate({0.0f, 0.0f, rotateSpeed * ctx().time().deltaTime}); }
