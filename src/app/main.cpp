// swish: parses the command line and hands the run to the headless or the
// window runner.
#include "app/AppOptionsParser.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

#include <iostream>

int main(int argc, char** argv) {
    app::ParseOutcome parsed = app::AppOptionsParser::Parse(argc, argv, std::cout, std::cerr);
    if (!parsed.options) return parsed.exitCode;
    if (parsed.options->headless) return app::HeadlessRunner::Run(*parsed.options, std::cerr);
    return app::WindowRunner::Run(*parsed.options, std::cerr);
}
