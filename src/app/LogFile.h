#pragma once
// A window run's or an embedded game's debug log kept in a file, so the
// terminal shows only warnings and errors: swish.log in the host's --files
// folder, else $XDG_STATE_HOME/swish/swish.log (by default
// ~/.local/state/swish/swish.log; none without HOME), written anew by each run. Lines are
// buffered and reach the disk when the buffer fills and on close, so no
// frame waits on it. Main thread only.
#include <cstdio>
#include <string>
#include <string_view>

namespace app {

struct AppOptions;

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The XDG place; empty without one.
    static std::string DefaultPath();
    // <options.filesDir>/swish.log, else DefaultPath().
    static std::string PathFor(const AppOptions& options);
    // Makes the folder and truncates the file; false with a reason in `why`.
    bool Open(const std::string& path, std::string& why);
    // One line; nothing before Open.
    void Write(std::string_view line);
    // What is buffered goes to the file now (an app about to be killed).
    void Flush();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
