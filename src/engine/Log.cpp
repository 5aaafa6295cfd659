#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine {

void Log::Write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (auto& sink : sinks_) sink(line);
}

void Log::Error(std::string_view line) {
    std::string text = "error: ";
    text.append(line);
    Write(text);
}

void Log::AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::ClearSinks() { sinks_.clear(); }

}  // namespace engine
