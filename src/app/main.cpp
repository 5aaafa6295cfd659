// swish: parses the command line and runs a headless run itself; a window
// run goes to swish-window (WindowLauncher), so that a headless run loads
// none of the window's libraries.
#include "app/AppOptionsParser.h"
#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "app/WindowLauncher.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    // Memory that runs out (a limit set around the process, an absurd input)
    // ends the run with one line, not an abort.
    try {
        app::ParseOutcome parsed = app::AppOptionsParser::Parse(argc, argv, std::cout, std::cerr);
        if (!parsed.options) return parsed.exitCode;
        if (parsed.options->headless) return app::HeadlessRunner::Run(*parsed.options, std::cerr);
        std::cout.flush();
        return app::WindowLauncher::Exec(argv, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "swish: out of memory\n";
        return app::kExitUsage;
    }
}
