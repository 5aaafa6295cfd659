#pragma once
// Moves SDL's events into the engine between frames: the left mouse button
// and pointer moves as Input's mouse (its movement axes follow from the
// moves), touch fingers as Input touches (Input itself makes the first
// finger the pointer, so the mouse events SDL synthesises from touches are
// dropped), window resizes as the
// new screen size, and every event to Dear ImGui when it is running. Coordinates become screen
// pixels with the origin bottom-left. Main thread only, between frames.
namespace engine {
class Input;
}

namespace engine::sdl {

struct PumpResult {
    bool quit = false;      // window closed
    bool back = false;      // Escape pressed: queued as Input's back key
    bool resized = false;   // drawable size changed; read it from the window
    bool exposed = false;   // the window's content was lost and must be shown again
};

class SdlEventPump {
public:
    // `drawableWidth` / `drawableHeight` map window coordinates to pixels.
    // Without `toGui` Dear ImGui is not told (a paused game: a click then
    // must not press a button once the game is back).
    PumpResult Pump(Input& input, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                    bool toGui = true);
};

}  // namespace engine::sdl
