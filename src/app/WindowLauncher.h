#pragma once
// Window runs live in an executable of their own, swish-window, beside
// swish: the window's libraries (SDL2 and its video and sound drivers, GL,
// fonts, X11, Wayland, PulseAudio) are then loaded by window runs alone, and
// a headless run starts without them. swish hands a window run over by
// exec'ing swish-window with its own arguments (same process, same standard
// streams, same exit code); swish-window runs either kind itself.
#include <iosfwd>

namespace app {

class WindowLauncher {
public:
    // Replaces this process with swish-window run with `argv`. Returns only
    // when that cannot be done: one line on `err`, and the exit code. A
    // build without the window backend runs WindowRunner here instead (which
    // says so).
    static int Exec(char** argv, std::ostream& err);
};

}  // namespace app
