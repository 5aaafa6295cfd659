#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine {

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
    if (echo_ == Echo::Everything || (problem && echo_ == Echo::Problems))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (auto& sink : sinks_) sink(line);
}

void Log::AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::ClearSinks() { sinks_.clear(); }

}  // namespace engine
