#include "engine/Log.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

namespace {
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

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
    lastWriteMs_ = NowMs();
}

void Log::FlushIfDue() {
    if (held_.empty()) return;
    if (held_.size() >= kMaxHeld || NowMs() - lastWriteMs_ >= kFlushIntervalMs) Flush();
}

void Log::RepeatedError(std::string_view key, std::string_view line) {
    auto it = repeats_.find(key);
    if (it == repeats_.end()) {
        // Past the cap every new key shares the empty key's count.
        it = repeats_.size() < kMaxRepeatKeys ? repeats_.emplace(std::string(key), 0).first
                                              : repeats_.try_emplace(std::string()).first;
    }
    const std::uint64_t n = ++it->second;
    std::uint64_t power = 1;
    while (power < n && power <= UINT64_MAX / 10) power *= 10;
    if (power != n) return;
    if (n == 1) Error(line);
    else Error(std::string(line) + " (" + std::to_string(n) + " times)");
}

void Log::AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::ClearSinks() { sinks_.clear(); }

}  // namespace engine
