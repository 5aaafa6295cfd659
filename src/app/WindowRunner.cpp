#include "app/WindowRunner.h"

#include "app/ExitCode.h"

#include <ostream>

namespace app {

// This build has no window backend; the window issue replaces this file.
int WindowRunner::Run(const AppOptions&, std::ostream& err) {
    err << "swish: this build has no window backend yet; run with --headless\n";
    return kExitRunFailed;
}

}  // namespace app
