#pragma once
// A run in a window, drawn and fed by the window backend's events.
#include "app/AppOptions.h"

#include <iosfwd>

namespace app {

class WindowRunner {
public:
    // Returns the exit code; errors go to `err` as one line each.
    static int Run(const AppOptions& options, std::ostream& err);
};

}  // namespace app
