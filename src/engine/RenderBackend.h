#pragma once
// Draws a frame of the scene. The null backend draws nothing (headless).
#include <string>

namespace engine {

class Engine;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(Engine& engine) = 0;
    // Writes the last drawn frame as PNG; false (and a log line) on failure.
    virtual bool Screenshot(const std::string& path) { (void)path; return false; }
    // Whether its frames show the scene at all; what only shows (particles,
    // the court props' motion) is left out for one that does not
    // (Engine::drawsScene).
    virtual bool drawsScene() const { return true; }
};

}  // namespace engine
