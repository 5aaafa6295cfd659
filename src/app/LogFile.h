#pragma once
// A window run's debug log kept in a file, so the terminal shows only
// warnings and errors: $XDG_STATE_HOME/swish/swish.log (by default
// ~/.local/state/swish/swish.log), written anew by each run. Lines are
// buffered and reach the disk when the buffer fills and on close, so no
// frame waits on it. Main thread only.
#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    static std::string DefaultPath();
    // Makes the folder and truncates the file; false with a reason in `why`.
    bool Open(const std::string& path, std::string& why);
    // One line; nothing before Open.
    void Write(std::string_view line);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
