#pragma once
// Runs the built swish binary (SWISH_BINARY) as a child process for tests
// that exercise the whole executable: its exit code and what it wrote to
// stderr. Each test works in its own scratch folder, so tests may run in
// parallel, in this process and in others.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct SwishResult {
    int exitCode = -1;
    std::string err;
};

// Quotes one argument for /bin/sh.
inline std::string ShellQuote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Removes the scratch folders of a test when it ends, pass or fail, so a run
// of the suite leaves nothing behind in the temporary folder.
class ScratchCleaner : public ::testing::EmptyTestEventListener {
public:
    static void Add(const std::filesystem::path& dir) {
        // gtest owns listeners it is given; one for the whole process.
        static ScratchCleaner* cleaner = [] {
            auto* c = new ScratchCleaner;
            ::testing::UnitTest::GetInstance()->listeners().Append(c);
            return c;
        }();
        cleaner->dirs_.push_back(dir);
    }

    // A failed test's folders stay, for its traces and logs to be read.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::error_code ignored;
        for (const auto& dir : dirs_)
            if (info.result()->Failed()) std::fprintf(stderr, "scratch kept: %s\n", dir.c_str());
            else std::filesystem::remove_all(dir, ignored);
        dirs_.clear();
    }

private:
    std::vector<std::filesystem::path> dirs_;
};

// A scratch folder named after the running test and this process, emptied on
// creation and removed when the test ends. The process id keeps apart the
// same test run at once by other test processes sharing the temporary folder
// (ctest's per-test runs beside the run under Xvfb, other checkouts' suites):
// with the name alone, one removes the folder the other's game still writes in.
inline std::filesystem::path ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(::testing::TempDir()) / ("swish-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ScratchCleaner::Add(dir);
    return dir;
}

// Runs a shell command line with no input, its output dropped and its
// stderr kept in `errFile`: its exit code (-1 when a signal ended it) and stderr.
inline SwishResult RunCommand(const std::string& command, const std::filesystem::path& errFile) {
    const std::string line = command + " </dev/null >/dev/null 2>" + ShellQuote(errFile.string());
    const int status = std::system(line.c_str());
    SwishResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errFile);
    return result;
}

// Runs swish with `args` in `scratch`, killed after two minutes (exit code
// 124) so that a run that never ends fails its test instead of hanging it.
// A window run's log file goes to scratch/state/swish/swish.log. `prefix`
// goes before the command in the shell line (a ulimit, an env).
inline SwishResult RunSwish(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                            const std::string& prefix = "") {
    const auto errFile = scratch / "stderr.txt";
    std::string command = "export XDG_STATE_HOME=" + ShellQuote((scratch / "state").string()) + "; " + prefix +
                          "exec timeout -k 5 120 " + ShellQuote(SWISH_BINARY);
    for (const auto& a : args) command += " " + ShellQuote(a);
    return RunCommand(command, errFile);
}
