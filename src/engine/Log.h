#pragma once
// The debug log. Every line goes to the sinks (the trace as {"ev":"log"}, a
// window run's log file) and, as the echo setting says, to stderr. Main
// thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // What reaches stderr.
    enum class Echo {
        Everything,
        Problems,  // only Warning and Error lines
        Nothing,
    };

    void Write(std::string_view line);
    // Something the run works around (no audio device, a missing font): same
    // path, prefixed with "warning: ".
    void Warning(std::string_view line);
    // Errors of outside data (bad host message, corrupt file): same path,
    // prefixed with "error: ".
    void Error(std::string_view line);
    void AddSink(Sink sink);
    void ClearSinks();
    // Everything by default; the test fixture turns it off, window runs keep
    // only problems unless --verbose.
    void SetEcho(Echo echo) { echo_ = echo; }
    void SetEcho(bool on) { echo_ = on ? Echo::Everything : Echo::Nothing; }

private:
    void Emit(std::string_view line, bool problem);

    std::vector<Sink> sinks_;
    Echo echo_ = Echo::Everything;
};

}  // namespace engine
