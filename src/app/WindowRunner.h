#pragma once
// A run in a window: SDL2 with an OpenGL 3.3 core context, the GL renderer,
// SDL_mixer sound (silent with one log line when there is no audio device),
// Dear ImGui for immediate-mode buttons, and the window's mouse and touch
// events as input.
//
// Without a scenario script the game runs in real time, paced to the game's
// target frame rate, until the window closes (or --frames / --seconds).
// With one, the script drives it exactly as headless (fixed frame times of
// 1 / targetFrameRate, its "screenshot" lines honoured) and the run ends
// with the script. --screenshot-at files are written after the first frame
// whose game time reaches their seconds.
//
// No display: one line on `err` and kExitRunFailed.
#include "app/AppOptions.h"

#include <iosfwd>
#include <vector>

namespace app {

// What a run measured, for the frame benchmark.
struct WindowRunStats {
    double startupSeconds = 0;          // from Run's start to the first frame on screen
    std::vector<double> frameSeconds;   // each frame's work: events, game, drawing, swap
    std::vector<double> frameIntervals; // from each frame's start to the next one's (work and pacing)
    std::vector<double> frameCpuSeconds; // the process's CPU time (every thread) over each frame's work
};

class WindowRunner {
public:
    // Returns the exit code; errors go to `err` as one line each. `warmed`,
    // when given, is called once before the first frame, when the programs
    // it draws with are built and the shader compiler's memory freed: where
    // an executable hands freed memory back to the system (process-wide, so
    // the run itself does nothing of the kind).
    static int Run(const AppOptions& options, std::ostream& err, WindowRunStats* stats = nullptr,
                   void (*warmed)() = nullptr);
};

}  // namespace app
