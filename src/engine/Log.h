#pragma once
// The debug log. Every line goes to the sinks (the trace as {"ev":"log"}, a
// window run's log file) at once and, as the echo setting says, to stderr,
// unless the host's own log (a Java host's sink, forwarded to logcat on
// Android) takes it.
// The stderr echo is held and written in batches: Engine::Frame calls
// FlushIfDue at its end, which writes what is held when the last write is
// kFlushIntervalMs ago or more (so a line after a quiet spell goes out with
// its frame, and a busy stretch costs a write per interval, not per frame),
// or when the held text passes kMaxHeld. Warnings and errors are echoed at
// once, after what was held; Flush writes at once (at shutdown, and whatever
// is held is written when the log goes). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    enum class Level { Debug, Warning, Error };
    // The host's own log: each line's level and its text without the
    // "warning: " / "error: " prefix. True when it took the line, which is
    // then not echoed on stderr; false when the host has no log of its own
    // at the moment, so the echo setting decides.
    using HostSink = std::function<bool(Level level, std::string_view text)>;

    // What reaches stderr.
    enum class Echo {
        Everything,
        Problems,  // only Warning and Error lines
        Nothing,
    };

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    void Write(std::string_view line);
    // Something the run works around (no audio device, a missing font): same
    // path, prefixed with "warning: ".
    void Warning(std::string_view line);
    // Errors of outside data (bad host message, corrupt file): same path,
    // prefixed with "error: ".
    void Error(std::string_view line);
    // An error that outside data may repeat without end (a host sending the
    // same bad message every frame): written, as Error, the 1st, 10th, 100th
    // ... time it happens under `key`, with the count from the 10th on
    // (" (1000 times)"). The first kMaxRepeatKeys keys are counted apart; any
    // later key shares one count, so a stream of ever new names stays quiet.
    // Keys name the fault, not the whole host text.
    void RepeatedError(std::string_view key, std::string_view line);
    static constexpr std::size_t kMaxRepeatKeys = 256;
    void AddSink(Sink sink);
    void ClearSinks();
    // One at a time; an empty one removes it.
    void SetHostSink(HostSink sink) { hostSink_ = std::move(sink); }
    // Everything by default; the test fixture turns it off, window runs keep
    // only problems unless --verbose.
    void SetEcho(Echo echo) { echo_ = echo; }
    void SetEcho(bool on) { echo_ = on ? Echo::Everything : Echo::Nothing; }
    // Writes the held echo to stderr.
    void Flush();
    // Writes it when it is due (see above).
    void FlushIfDue();
    static constexpr std::int64_t kFlushIntervalMs = 100;
    static constexpr std::size_t kMaxHeld = 64 * 1024;

private:
    void Emit(Level level, std::string_view text);

    std::vector<Sink> sinks_;
    HostSink hostSink_;
    std::string held_;  // echo lines not yet written; its storage is reused
    std::int64_t lastWriteMs_ = INT64_MIN / 2;  // steady clock, ms
    Echo echo_ = Echo::Everything;
    std::map<std::string, std::uint64_t, std::less<>> repeats_;
};

}  // namespace engine
