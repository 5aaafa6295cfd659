/*
 * Finds the window executable through the kernel's link to the running one, then replaces the
 * process by execv, so code after that call runs only on failure. In a build without windows, Exec
 * just prints one line and returns the failure code.
 */
#include "app/WindowLauncher.h"

#include "app/ExitCode.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace app {

#if SWISH_HAVE_WINDOW
namespace {

#ifndef SWISH_WINDOW_EXECUTABLE
#define SWISH_WINDOW_EXECUTABLE "swish-window"
#endif

// Beside the running executable (its link resolved, as the kernel found it).
std::filesystem::path WindowExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path() / SWISH_WINDOW_EXECUTABLE;
}

}  // namespace
#endif

int WindowLauncher::Exec(char** argv, std::ostream& err) {
#if !SWISH_HAVE_WINDOW
    (void)argv;
    err << "swish: this build has no window backend; run with --headless\n";
    return kExitRunFailed;
#else
    const std::filesystem::path window = WindowExecutable();
    if (window.empty()) {
        err << "swish: cannot find the window runner (no /proc/self/exe)\n";
        return kExitRunFailed;
    }
    std::string program = window.string();
    std::vector<char*> args;
    // The program's own path takes the place of argv[0]; the other pointers are passed on as they
    // are, ending in the null that execv requires.
    args.push_back(program.data());
    for (char** a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    // A successful execv discards this process's memory, including text still buffered in the
    // stream.
    err.flush();
    ::execv(program.c_str(), args.data());
    err << "swish: cannot start the window runner " << program << ": " << std::strerror(errno) << '\n';
    return kExitRunFailed;
#endif
}

}  // namespace app
