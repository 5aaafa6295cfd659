// swish-window: the window runs of swish (which execs this with its own
// arguments); parses the command line and hands the run to the headless or the
// window runner.
#include "app/AppOptionsParser.h"
#include "app/ExitCode.h"
#include "app/HeadlessRunner.h"
#include "app/ProcessMemory.h"
#include "app/WindowRunner.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    // Memory that runs out (a limit set around the process, an absurd input)
    // ends the run with one line, not an abort.
    try {
        app::ParseOutcome parsed = app::AppOptionsParser::Parse(argc, argv, std::cout, std::cerr);
        if (!parsed.options) return parsed.exitCode;
        if (parsed.options->headless) return app::HeadlessRunner::Run(*parsed.options, std::cerr);
        return app::WindowRunner::Run(*parsed.options, std::cerr, nullptr, &app::ProcessMemory::SettleAfterWarmUp);
    } catch (const std::bad_alloc&) {
        std::cerr << "swish: out of memory\n";
        return app::kExitUsage;
    }
}
