#pragma once
// A whole run without a window: a null renderer and audio, a virtual device
// clock (from --device-time, else now) that advances with game time, the
// scenario script as the only input, and fixed frame times of
// 1 / targetFrameRate. Given the same options, seed, script and preference
// file, two runs write the same trace byte for byte; under --host jvm with a
// host that offers the lockstep hooks too (see HostPacing). The terminal gets
// warnings and errors, every line with --verbose; the trace has them all.
#include "app/AppOptions.h"

#include <iosfwd>

namespace app {

class HeadlessRunner {
public:
    // Runs to the end of the script or the frame limit; returns the exit code.
    // Errors go to `err` as one line each.
    static int Run(const AppOptions& options, std::ostream& err);
};

}  // namespace app
