#pragma once
// The debug log. Every line goes to the sinks (stderr, and the trace as
// {"ev":"log"}). Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    void Write(std::string_view line);
    // Errors of outside data (bad host message, corrupt file): same path,
    // prefixed with "error: ".
    void Error(std::string_view line);
    void AddSink(Sink sink);
    void ClearSinks();
    // stderr echo; on by default, the test fixture turns it off.
    void SetEcho(bool on) { echo_ = on; }

private:
    std::vector<Sink> sinks_;
    bool echo_ = true;
};

}  // namespace engine
