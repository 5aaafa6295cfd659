#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine {

Log::~Log() { Flush(); }

void Log::Write(std::string_view line) { Emit(line, false); }

void Log::Warning(std::string_view line) {
    std::string text = "warning: ";
    text.append(line);
    Emit(text, true);
}

void Log::Error(std::string_view line) {
    std::string text = "error: ";
    text.append(line);
    Emit(text, true);
}

void Log::Emit(std::string_view line, bool problem) {
    if (echo_ == Echo::Everything || (problem && echo_ == Echo::Problems)) {
        held_.append(line);
        held_.push_back('\n');
    }
    for (auto& sink : sinks_) sink(line);
    if (problem) Flush();
}

void Log::Flush() {
    if (held_.empty()) return;
    std::fwrite(held_.data(), 1, held_.size(), stderr);
    held_.clear();
}

void Log::AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::ClearSinks() { sinks_.clear(); }

}  // namespace engine
