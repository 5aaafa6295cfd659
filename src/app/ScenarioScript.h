#pragma once
// A scenario script: JSON Lines, one action per line (docs/scenario-format.md).
// Blank lines are skipped; line numbers count them.
//
// A script is never held in memory as a whole: Load reads the file once to
// check every line, so a bad line stops a run before its first frame, and a
// run reads it again one step at a time (Read). A script that can be read
// only once (a pipe, `--script /dev/stdin`, a FIFO) is copied to an unnamed
// temporary file as Load reads it, and both passes read the copy. Memory stays bounded by the
// longest line (RunLimits::kMaxLineBytes), whatever the size of the file.
#include "app/ScenarioAction.h"

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace app {

struct ScriptError {
    int line = 0;  // 1-based; 0 when the file itself could not be read
    std::string message;

    // "SOURCE:LINE: message", or "SOURCE: message" for line 0.
    std::string Describe(std::string_view source) const;
};

class ScenarioScript {
public:
    // The steps one at a time, from the first line. Lives on its own: it owns
    // its stream (a fresh read of the file, or a view of the script's text).
    class Reader {
    public:
        explicit Reader(std::unique_ptr<std::istream> in);
        ~Reader();
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) noexcept;
        // True with the next step in `out`; false at the end of the script
        // (`error` untouched) or on a line that cannot be read or parsed
        // (`error` names it).
        bool Next(ScenarioStep& out, ScriptError& error);

    private:
        std::unique_ptr<std::istream> in_;
        // One line, at most RunLimits::kMaxLineBytes: left uninitialised, so
        // only the pages a line is read into are ever touched.
        std::unique_ptr<char[]> buffer_;
        int lineNumber_ = 0;
        bool done_ = false;
    };

    // A script given as text (tests, embedded scripts); checked as Load does.
    // False on the first bad line, described in `error`; `out` is then unchanged.
    static bool Parse(std::string_view text, ScenarioScript& out, ScriptError& error);
    // A script file, checked in one streaming pass. False on an unreadable
    // file (`error.line` 0) or the first bad line; `out` is then unchanged.
    static bool Load(const std::string& path, ScenarioScript& out, ScriptError& error);

    // A new pass over the steps (none for a default-made script). A file that
    // cannot be opened again reads as an error on line 0 from the first Next.
    Reader Read() const;

private:
    // Checks every line of a fresh pass.
    bool Check(ScriptError& error) const;
    // Copies what `path` gives into an unnamed file that `script` reads from now on.
    static bool Spool(const std::string& path, ScenarioScript& script, std::string& why);

    std::string path_;                         // set for a file
    std::shared_ptr<std::FILE> spool_;         // the copy of a script that reads once
    std::shared_ptr<const std::string> text_;  // set for a text
};

}  // namespace app
