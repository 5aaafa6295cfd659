#pragma once
// The exit codes of swish (also listed in README.md).
namespace app {

enum ExitCode : int {
    kExitOk = 0,
    // The run could not go on: no window backend, or a scenario line that
    // found nothing to act on (no ball to swipe, no such button).
    kExitRunFailed = 1,
    // Bad input: a command-line argument, a script that cannot be read or
    // parsed, a trace file that cannot be written (at the start or later, on a
    // full disk: the run then ends at once), a host that cannot be had.
    kExitUsage = 2,
};

}  // namespace app
