/*
 * Satisfies the renderer interface with an empty call, so frames run undrawn.
 */
#include "engine/null/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::Render(Engine&) {}

}  // namespace engine
