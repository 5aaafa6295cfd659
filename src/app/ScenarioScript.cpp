#include "app/ScenarioScript.h"

#include "app/RunLimits.h"
#include "app/ScenarioLineParser.h"
#include "engine/HostText.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <vector>

namespace app {

namespace {

// A read-only stream over text that the script keeps alive.
class TextStream : public std::istream {
public:
    // The base starts without a buffer because buf_ is built after it; the stream is bad until
    // rdbuf attaches buf_ and clears the state. text_ must stay declared before buf_, which views
    // the string it holds.
    explicit TextStream(std::shared_ptr<const std::string> text)
        : std::istream(nullptr), text_(std::move(text)), buf_(*text_) {
        rdbuf(&buf_);
    }

private:
    struct ViewBuf : std::streambuf {
        explicit ViewBuf(const std::string& s) {
            char* begin = const_cast<char*>(s.data());  // never written: the buffer only reads
            setg(begin, begin, begin + s.size());
        }
    };
    std::shared_ptr<const std::string> text_;
    ViewBuf buf_;
};

const char* const kUnreadable = "cannot read the script";

}  // namespace

std::string ScriptError::Describe(std::string_view source) const {
    // The path is the user's text too: shown as the script's texts are (`message` is already).
    const std::string shown = engine::HostText::Printable(source, 200);
    if (line == 0) return fmt::format("{}: {}", shown, message);
    return fmt::format("{}:{}: {}", shown, line, message);
}

ScenarioScript::Reader::Reader(std::unique_ptr<std::istream> in) : in_(std::move(in)) {}
ScenarioScript::Reader::~Reader() = default;
ScenarioScript::Reader::Reader(Reader&&) noexcept = default;
ScenarioScript::Reader& ScenarioScript::Reader::operator=(Reader&&) noexcept = default;

bool ScenarioScript::Reader::Next(ScenarioStep& out, ScriptError& error) {
    if (done_) return false;
    if (!in_ || !*in_) {
        done_ = true;
        error = {0, kUnreadable};
        return false;
    }
    // One byte more than the limit, and one for getline's terminator, tells a
    // line that is too long from one that fits exactly.
    constexpr std::size_t kBufferBytes = RunLimits::kMaxLineBytes + 2;
    if (!buffer_) buffer_.reset(new char[kBufferBytes]);
    while (true) {
        in_->getline(buffer_.get(), static_cast<std::streamsize>(kBufferBytes));
        const std::streamsize got = in_->gcount();
        if (got == 0 && in_->eof()) {
            done_ = true;
            if (in_->bad()) error = {0, kUnreadable};
            return false;
        }
        ++lineNumber_;
        if (in_->bad()) {
            done_ = true;
            error = {0, kUnreadable};
            return false;
        }
        // gcount counts the line break that getline consumed but did not store.
        std::string_view line(buffer_.get(), static_cast<std::size_t>(got));
        if (!in_->eof() && !in_->fail()) line.remove_suffix(1);
        if (in_->fail() || line.size() > RunLimits::kMaxLineBytes) {
            done_ = true;
            error = {lineNumber_, fmt::format("a line must be at most {} bytes", RunLimits::kMaxLineBytes)};
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (in_->eof()) {
                done_ = true;
                return false;
            }
            continue;
        }
        ScenarioAction action;
        std::string reason;
        if (!ScenarioLineParser::Parse(line, action, reason)) {
            done_ = true;
            error = {lineNumber_, std::move(reason)};
            return false;
        }
        out = {lineNumber_, std::move(action)};
        if (in_->eof()) done_ = true;
        return true;
    }
}

ScenarioScript::Reader ScenarioScript::Read() const {
    if (text_) return Reader(std::make_unique<TextStream>(text_));
    // A default-made script has neither text nor path; empty text gives it a pass with no steps
    // instead of a failed open.
    if (path_.empty()) return Reader(std::make_unique<TextStream>(std::make_shared<const std::string>()));
    return Reader(std::make_unique<std::ifstream>(path_, std::ios::binary));
}

bool ScenarioScript::Check(ScriptError& error) const {
    Reader reader = Read();
    ScenarioStep step{0, action::Release{}};
    ScriptError found;
    while (reader.Next(step, found)) {
    }
    // Next writes to found only on failure, so an empty message means the whole script passed;
    // every failure must therefore carry a text.
    if (found.message.empty()) return true;
    error = std::move(found);
    return false;
}

bool ScenarioScript::Parse(std::string_view text, ScenarioScript& out, ScriptError& error) {
    ScenarioScript script;
    script.text_ = std::make_shared<const std::string>(text);
    if (!script.Check(error)) return false;
    out = std::move(script);
    return true;
}

bool ScenarioScript::Load(const std::string& path, ScenarioScript& out, ScriptError& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = {0, "is a directory, not a script"};
        return false;
    }
    ScenarioScript script;
    script.path_ = path;
    // A pipe, a FIFO or a terminal can be read once only: the check would use
    // it up and the run find nothing. It is copied as it is read into a file
    // of its own (unnamed: a killed run leaves nothing), which both passes read.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::string why;
        if (!Spool(path, script, why)) {
            error = {0, why};
            return false;
        }
    }
    if (!script.Check(error)) return false;
    out = std::move(script);
    return true;
}

bool ScenarioScript::Spool(const std::string& path, ScenarioScript& script, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = kUnreadable;
        return false;
    }
    std::shared_ptr<std::FILE> spool(std::tmpfile(), [](std::FILE* f) {
        if (f) std::fclose(f);
    });
    if (!spool) {
        why = fmt::format("cannot keep a copy of the script to read it twice ({})", std::strerror(errno));
        return false;
    }
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && std::fwrite(buffer.data(), 1, got, spool.get()) != got) {
            why = fmt::format("cannot keep a copy of the script to read it twice ({})", std::strerror(errno));
            return false;
        }
    }
    if (in.bad() || std::fflush(spool.get()) != 0) {
        why = kUnreadable;
        return false;
    }
    // Each pass opens the copy anew through the process's own descriptor.
    script.path_ = fmt::format("/proc/self/fd/{}", ::fileno(spool.get()));
    script.spool_ = std::move(spool);
    return true;
}

}  // namespace app
