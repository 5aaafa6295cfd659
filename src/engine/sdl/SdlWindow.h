#pragma once
// The game's window and its OpenGL context (SDL2): desktop OpenGL 3.3 core
// or OpenGL ES 3.0, as asked (either: desktop where the driver gives it).
// Open() fails with one line of reason when there is no display or no
// suitable GL; the caller decides whether to exit. Main thread only; the context is current
// from Open() until destruction.
#include "engine/RenderOptions.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

struct WindowConfig {
    std::string title = "swish";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    GlApi api = GlApi::Auto;
};

class SdlWindow {
public:
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Swap();
    // Asks for a new window size in screen coordinates; the drawable size
    // follows once the window system has applied it.
    void Resize(int width, int height);
    // The drawable size in pixels (differs from the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // The window's size in screen coordinates, which mouse events use.
    void WindowSize(int& width, int& height) const;
    SDL_Window* handle() const { return window_; }
    void* context() const { return context_; }
    // The kind of context it got: Desktop or Es.
    GlApi api() const { return api_; }

private:
    SdlWindow(SDL_Window* window, void* context, GlApi api) : window_(window), context_(context), api_(api) {}
    SDL_Window* window_;
    void* context_;
    GlApi api_;
};

}  // namespace engine::sdl
