#pragma once
// What a run with a picture draws and sounds with, window or offscreen: the
// GL renderer, with text from SDL_ttf and the court's reflecting floor, and
// SDL_mixer sound (silence with one warning when there is no audio device).
// Only in a build with the window backend.
//
// The audio device opens on a worker (OpenAudioLater, as early as the run
// can), while the scene, fonts and shaders are made and the first frames
// drawn; the runner puts it in the engine before the scene is built (the
// scene starts its music as it is made), and PollAudio, once a frame, adopts
// it when it is open. Install needs a
// current OpenGL 3.3 core or ES 3.0 context and runs on its thread, as does everything
// after; the destructor takes the renderer out of the engine while that
// context is still current, so the GL objects go with it.
#include <memory>
#include <string>

namespace engine {
class DeferredAudio;
class Engine;
}  // namespace engine
namespace engine::gl {
class GlRenderer;
}
namespace engine::sdl {
class TtfGlyphSource;
}

namespace app {

class GlBackends {
public:
    // Starts opening the audio device, with the sounds synthesised ahead of
    // their first play. Call before ImGui is set up (it sets ImGui's SDL
    // hints ahead, which the worker reads).
    static std::unique_ptr<engine::DeferredAudio> OpenAudioLater();
    // The renderer into the engine; `audio`, the engine's (or null), is
    // polled by PollAudio. Null with a one-line reason when the context lacks
    // what the renderer needs.
    // `samples`: the renderer's samples per pixel, 0 to let it choose.
    static std::unique_ptr<GlBackends> Install(engine::Engine& engine, engine::DeferredAudio* audio, int samples,
                                               std::string& error);
    // Adopts the audio device once it is open; never waits. Once a frame.
    void PollAudio();
    ~GlBackends();
    GlBackends(const GlBackends&) = delete;
    GlBackends& operator=(const GlBackends&) = delete;

    engine::gl::GlRenderer& renderer() { return *renderer_; }
    // The font files the text is drawn with, first choice first (may be empty).
    std::string firstFontFile() const;

private:
    explicit GlBackends(engine::Engine& engine);
    engine::Engine& engine_;
    std::unique_ptr<engine::sdl::TtfGlyphSource> glyphs_;
    engine::gl::GlRenderer* renderer_ = nullptr;  // owned by the engine
    engine::DeferredAudio* audio_ = nullptr;      // owned by the engine
};

}  // namespace app
