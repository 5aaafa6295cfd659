#pragma once
// The command line of swish. Parse prints --help and --version itself; any
// bad argument becomes one error line ("swish: ..."), and the caller exits
// with the code the outcome gives (0 after help or version, 2 on an error).
#include "app/AppOptions.h"

#include <iosfwd>
#include <optional>

namespace app {

struct ParseOutcome {
    std::optional<AppOptions> options;  // empty: exit with `exitCode` now
    int exitCode = 0;
};

class AppOptionsParser {
public:
    // `out` gets --help and --version; `err` gets the one-line error.
    static ParseOutcome Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

}  // namespace app
