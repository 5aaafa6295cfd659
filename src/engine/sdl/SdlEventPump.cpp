/*
 * Drains SDL's queue and offers the events to up to three receivers: Dear ImGui if asked, Input as
 * pointer, touch or back-key entries, and the PumpResult's flags for the caller. Passing an event
 * to Dear ImGui does not consume it, so Input gets a click on a GUI widget too. Positions are
 * converted with the sizes the caller passed, which hold for the whole batch.
 */
#include "engine/sdl/SdlEventPump.h"

#include "engine/Input.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

namespace engine::sdl {

PumpResult SdlEventPump::Pump(Input& input, int windowWidth, int windowHeight, int drawableWidth,
                              int drawableHeight, bool toGui) {
    PumpResult result;
    // A window size of zero gives a scale of 1 rather than a division by zero.
    const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f;
    // Mouse events come in window coordinates with y down: with a 540x960 window and a 1080x1920
    // drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    const auto pixel = [&](int x, int y) { return Vec2{float(x) * sx, float(drawableHeight) - float(y) * sy}; };
    // SDL gives finger positions as fractions of the window, so its size is not needed: (0.25,
    // 0.1) on 1080x1920 becomes (270, 1728).
    const auto finger = [&](float x, float y) {
        return Vec2{x * float(drawableWidth), float(drawableHeight) * (1.0f - y)};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (toGui && ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT: result.quit = true; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    result.back = true;
                    input.QueueBack();
                }
                break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) result.resized = true;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) result.exposed = true;
                break;
            // Input makes the pointer from the first finger itself; SDL's copies would press twice.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.QueueMouseDown(pixel(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) input.QueueMouseUp();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueueMouseMove(pixel(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.QueueTouch(static_cast<int>(e.tfinger.fingerId), TouchPhase::Began,
                                 finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.QueueTouch(static_cast<int>(e.tfinger.fingerId), TouchPhase::Moved,
                                 finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.QueueTouch(static_cast<int>(e.tfinger.fingerId), TouchPhase::Ended,
                                 finger(e.tfinger.x, e.tfinger.y));
                break;
            default: break;
        }
    }
    return result;
}

}  // namespace engine::sdl
