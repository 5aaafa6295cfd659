#pragma once
// The headless renderer: draws nothing. Screenshot is not available and says so.
#include "engine/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    void Render(Engine& engine) override;
    bool drawsScene() const override { return false; }
};

}  // namespace engine
