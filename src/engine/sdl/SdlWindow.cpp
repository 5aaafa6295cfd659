/*
 * Opens an SDL window with a current OpenGL context, trying desktop 3.3 core and then ES 3.0 when
 * the config leaves the choice open. Open starts SDL's video and events subsystems, turns down
 * drivers that show nothing unless the environment names them, and then makes window and context
 * as a pair for each kind tried. A failure after the start undoes what was made and leaves its
 * reason in the error. A returned SdlWindow owns the window, the context and one count on the
 * subsystems, which its destructor gives back.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <string_view>

namespace engine::sdl {

namespace {

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names `driver`.
bool DriverAsked(std::string_view driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    std::string_view list(asked);
    // For "x11,dummy" the rounds compare "x11" and then "dummy"; the lengths must match as well,
    // so "dum" does not count as "dummy".
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string& error) {
    // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID, which SdlEventPump can pass to
    // Dear ImGui but keeps from Input; the mouse makes no touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing: a window
    // there would run unseen forever, unless that driver is what was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !DriverAsked(name)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on (SDL found only its " + std::string(name) +
                " driver); run with --headless";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The kind of context is fixed when the window is made (X11 picks GLX or
    // EGL then), so a second kind is tried with a new window.
    std::string failures;
    for (const GlApi api : {GlApi::Desktop, GlApi::Es}) {
        if (config.api != GlApi::Auto && config.api != api) continue;
        const bool es = api == GlApi::Es;
        // Clears what the round before had set, so the ES try starts from SDL's defaults.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to the renderer's own framebuffer
        SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              config.width, config.height, flags);
        if (!window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            // Acts on the current context, so it must follow SDL_GL_MakeCurrent.
            SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
            return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, api));
        }
        // SDL_GetError is read before SDL_DestroyWindow can replace it; with both kinds refused,
        // the text holds both reasons, split by a semicolon.
        failures += std::string(failures.empty() ? "" : "; ") + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") +
                    SDL_GetError();
        SDL_DestroyWindow(window);
    }
    error = "cannot create an OpenGL context (" + failures + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and the subsystems last. SDL counts their starts, so
    // other users of them in the process are not shut down.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace engine::sdl
