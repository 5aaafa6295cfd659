#pragma once
// The run's trace: JSON Lines, one event per line, each beginning with
// "frame" and "t" (the game clock). Disabled unless a file is opened, and then
// costs one branch per event. Numbers that are exactly a float are written in
// the shortest form that reads back as that float (0.1f as 0.1); other
// doubles in the shortest form that reads back as that double.
// docs/trace-format.md lists every event.
//
// A write that fails (a full disk) stops the trace: nothing more is written,
// failed() turns true and error() says why; the runner ends the run on it.
// Main thread only.
//
// Only the JSON library's declarations here, so that the many units that
// include this header through Engine.h do not compile the whole library; a
// unit that emits fields builds them, and so includes <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

struct Time;

class Trace {
public:
    using Json = nlohmann::ordered_json;

    ~Trace();
    // Opens (truncates) the file; false with a message in `error` on failure.
    bool Open(const std::string& path, std::string& error);
    // Sends events to a string instead (tests).
    void CaptureToString(std::string* out);
    void Close();
    bool enabled() const { return file_ != nullptr || capture_ != nullptr; }
    // True once a write or the final close of the file failed.
    bool failed() const { return !error_.empty(); }
    // "writing the trace PATH failed: REASON", or empty.
    const std::string& error() const { return error_; }
    // The bodies' events ("collider" once, "body" every physics tick) are
    // many; they are written only when asked for (--trace-bodies).
    void SetBodies(bool on) { bodies_ = on; }
    bool bodies() const { return bodies_ && enabled(); }
    void SetClock(const Time* time) { time_ = time; }

    // `fields` is a JSON object whose members follow "frame", "t" and "ev".
    void Emit(std::string_view ev);
    void Emit(std::string_view ev, Json fields);

    static Json Vec(float x, float y, float z);

private:
    std::FILE* file_ = nullptr;
    std::string* capture_ = nullptr;
    const Time* time_ = nullptr;
    bool bodies_ = false;
    std::string line_;  // reused for every event
    std::string path_;
    std::string error_;
    void Fail(int err);
};

}  // namespace engine
