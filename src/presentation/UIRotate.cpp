/*
 * Adds a fixed z rotation per Update, so speed follows the frame rate.
 */
#include "presentation/UIRotate.h"

#include "engine/Transform.h"

void UIRotate::Update() { transform().Rotate({0.0f, 0.0f, kDegreesPerFrame}); }
