/*
 * Each line passes through Emit, which offers it to the host, holds an stderr echo if the host
 * declines and the echo setting allows, then calls the sinks. Held text leaves through Flush, and
 * RepeatedError thins recurring errors before they reach Emit.
 */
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

void Log::Write(std::string_view line) { Emit(Level::Debug, line); }

void Log::Warning(std::string_view line) { Emit(Level::Warning, line); }

void Log::Error(std::string_view line) { Emit(Level::Error, line); }

void Log::Emit(Level level, std::string_view text) {
    const bool problem = level != Level::Debug;
    std::string prefixed;
    std::string_view line = text;
    if (problem) {
        prefixed = level == Level::Warning ? "warning: " : "error: ";
        prefixed.append(text);
        line = prefixed;
    }
    // The host gets the unprefixed text; an empty std::function would throw if called, hence the
    // test first.
    const bool hostTook = hostSink_ && hostSink_(level, text);
    if (!hostTook && (echo_ == Echo::Everything || (problem && echo_ == Echo::Problems))) {
        held_.append(line);
        held_.push_back('\n');
    }
    for (auto& sink : sinks_) sink(line);
    // Runs even when this line was not held, so earlier debug lines still go out.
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
    // lastWriteMs_ starts far in the past, so the first held text is due at once, yet not so far
    // that the subtraction overflows.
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
    // Climbs to the first power of ten not below n: 10 stops at 10 and is written, 11 reaches 100
    // and is skipped. The division test keeps the multiplication from overflowing.
    std::uint64_t power = 1;
    while (power < n && power <= UINT64_MAX / 10) power *= 10;
    if (power != n) return;
    if (n == 1) Error(line);
    else Error(std::string(line) + " (" + std::to_string(n) + " times)");
}

void Log::AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::ClearSinks() { sinks_.clear(); }

}  // namespace engine
