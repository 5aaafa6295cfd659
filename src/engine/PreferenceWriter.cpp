#include "engine/PreferenceWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kRetryAfter = std::chrono::seconds(1);
// Saves that come close together are gathered into one write: the writer
// waits this long after the first of them (none when a flush waits). Less on
// a slow disk, so that the newest save is on disk within kLossBound: the
// wait, plus a write in progress and its own write, each at most twice the
// slowest recent write.
constexpr auto kLossBound = std::chrono::milliseconds(100);
constexpr auto kMaxGather = std::chrono::milliseconds(50);
constexpr auto kFailureLineEvery = std::chrono::seconds(10);

// `values` into `out`, reusing the entries' storage (their strings keep
// their capacity when the new value fits).
void CopyInto(PreferenceWriter::Snapshot& out, const PreferenceMap& values) {
    out.resize(values.size());
    std::size_t i = 0;
    for (const auto& [key, value] : values) {
        PreferenceWriter::Entry& e = out[i++];
        e.key.assign(key);
        e.value = value;  // the same alternative is assigned in place
    }
}

// Writes all of `data` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(PreferenceFileCalls& calls, int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = calls.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the names in `folder` durable (a rename into it, or a folder made in it).
bool SyncFolder(PreferenceFileCalls& calls, const fs::path& folder) {
    const int fd = calls.Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = calls.Fsync(fd) == 0;
    const int err = errno;
    calls.Close(fd);
    errno = err;
    return ok;
}

// The folder that holds `folder`'s own name.
fs::path ParentOf(const fs::path& folder) {
    if (folder.empty()) return "..";
    const fs::path parent = folder.parent_path();
    if (parent.empty()) return ".";
    return parent == folder ? folder : parent;  // the root is its own parent
}

// Length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const auto cont = [&](std::size_t k) { return (at(k) & 0xC0u) == 0x80u; };
    const unsigned c = at(0);
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return at(1) >= 0xA0 && cont(1) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return at(1) >= 0x80 && at(1) <= 0x9F && cont(2) ? 3 : 0;
    if (c == 0xF0) return at(1) >= 0x90 && cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return at(1) >= 0x80 && at(1) <= 0x8F && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// A JSON string; a byte that is not UTF-8 becomes U+FFFD, so the file always
// reads back.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c >= 0x80) {
            const std::size_t n = Utf8Length(s, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

}  // namespace

struct PreferenceWriter::Shared {
    Shared(std::string f, PreferenceFileCalls& c)
        : file(std::move(f)),
          temp(fmt::format("{}.tmp-{}", file, ::getpid())),
          folder(fs::path(file).parent_path()),
          calls(c) {}

    // Runs on the writer thread until `stop`.
    void Run();
    // How long the writer may wait for more saves after the first unwritten one.
    SteadyClock::duration GatherTime() const;
    // Writes the waiting snapshot (or, with none, the one to retry); `lock`
    // holds `mutex`, and is let go meanwhile.
    void WritePending(std::unique_lock<std::mutex>& lock);
    // "" when `text` is in place; else what failed.
    std::string Write(const std::string& text);
    void Report(std::string line, bool failure);

    const std::string file;
    const std::string temp;
    const fs::path folder;
    PreferenceFileCalls& calls;
    bool parentSynced = false;  // the writer thread's (or, saving in the frame, the caller's)

    std::mutex mutex;
    std::condition_variable work;   // a snapshot waits, or stop
    std::condition_variable done;   // an attempt ended
    // Three buffers go round: the caller fills one and swaps it with
    // `pending`; the writer swaps `pending` with `writing`. None is freed, so
    // their storage is reused.
    PreferenceWriter::Snapshot pending;
    bool hasPending = false;
    PreferenceWriter::Snapshot writing;  // the writer's (the caller's, saving in the frame)
    bool retry = false;                  // `writing` failed and nothing newer came
    std::string text;                    // the file's text, built in `writing`'s turn
    unsigned long long submitted = 0;    // number of the newest snapshot handed over
    unsigned long long pendingNumber = 0;
    unsigned long long attempted = 0;    // number of the newest snapshot whose write ended
    SteadyClock::time_point firstUnwritten;   // when the oldest save not yet being written came
    SteadyClock::duration slowestWrite{0};    // of the recent writes (decays)
    int flushWaiters = 0;                     // callers waiting in Flush: write at once
    bool lastOk = true;
    bool stop = false;
    bool inFrame = false;  // no thread could be had: Submit writes at once
    std::vector<std::string> lines;
    int failedInARow = 0;
    std::optional<SteadyClock::time_point> lastFailureLine;
    std::optional<SteadyClock::time_point> lastWritten;
};

PreferenceWriter::PreferenceWriter(std::string file, PreferenceFileCalls& calls)
    : shared_(std::make_shared<Shared>(std::move(file), calls)) {
    try {
        thread_ = std::thread([shared = shared_] { shared->Run(); });
    } catch (const std::system_error& e) {
        // No thread to be had (a tight memory limit): saving in the frame is
        // slower, but keeps the player's data.
        shared_->inFrame = true;
        shared_->lines.push_back(fmt::format("preferences: no writer thread ({}); saving {} in the frame",
                                             e.what(), shared_->file));
    }
}

PreferenceWriter::~PreferenceWriter() {
    bool idle;
    {
        std::unique_lock lock(shared_->mutex);
        const unsigned long long target = shared_->submitted;
        ++shared_->flushWaiters;
        shared_->work.notify_all();
        idle = shared_->done.wait_for(lock, kExitWait, [&] { return shared_->attempted >= target; });
        --shared_->flushWaiters;
        shared_->stop = true;
        shared_->work.notify_all();
    }
    if (!thread_.joinable()) return;
    if (idle) thread_.join();
    else thread_.detach();  // its disk does not answer: the thread keeps its state alive by itself
}

void PreferenceWriter::Submit(const PreferenceMap& values) {
    CopyInto(filling_, values);
    std::unique_lock lock(shared_->mutex);
    std::swap(shared_->pending, filling_);
    const bool waiting = shared_->hasPending;
    if (!waiting) shared_->firstUnwritten = SteadyClock::now();
    shared_->hasPending = true;
    shared_->retry = false;
    shared_->pendingNumber = ++shared_->submitted;
    if (shared_->inFrame) shared_->WritePending(lock);
    else if (!waiting) shared_->work.notify_all();
}

PreferenceWriter::FlushResult PreferenceWriter::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    const unsigned long long target = shared_->submitted;
    ++shared_->flushWaiters;
    shared_->work.notify_all();
    const bool ended = shared_->done.wait_for(lock, limit, [&] { return shared_->attempted >= target; });
    --shared_->flushWaiters;
    if (!ended) return FlushResult::TimedOut;
    return shared_->lastOk ? FlushResult::Written : FlushResult::Failed;
}

std::vector<std::string> PreferenceWriter::FailureLines() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->lines, {});
}

std::optional<std::chrono::steady_clock::time_point> PreferenceWriter::LastWritten() {
    std::lock_guard lock(shared_->mutex);
    return shared_->lastWritten;
}

void PreferenceWriter::Shared::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (retry && !hasPending) {
            work.wait_for(lock, kRetryAfter, [&] { return stop || hasPending; });
            if (stop) return;
            if (hasPending || retry) WritePending(lock);
        } else {
            work.wait(lock, [&] { return stop || hasPending; });
            if (stop) return;
            work.wait_until(lock, firstUnwritten + GatherTime(), [&] { return stop || flushWaiters > 0; });
            if (stop) return;
            WritePending(lock);
        }
    }
}

SteadyClock::duration PreferenceWriter::Shared::GatherTime() const {
    const SteadyClock::duration left = kLossBound - 4 * slowestWrite;
    return std::clamp<SteadyClock::duration>(left, SteadyClock::duration::zero(), kMaxGather);
}

void PreferenceWriter::Shared::WritePending(std::unique_lock<std::mutex>& lock) {
    // A retry writes `writing` again, under the number of the last attempt.
    unsigned long long number = attempted;
    if (hasPending) {
        std::swap(writing, pending);
        hasPending = false;
        number = pendingNumber;
    }
    retry = false;
    lock.unlock();
    const auto began = SteadyClock::now();
    // Nothing may escape this thread: running out of memory is a failed write
    // like any other, and the last good file stays.
    std::string failure;
    try {
        Serialize(writing, text);
        failure = Write(text);
    } catch (const std::exception&) {
        failure = "out of memory";
    }
    const auto took = SteadyClock::now() - began;
    lock.lock();
    slowestWrite = std::max<SteadyClock::duration>(took, slowestWrite * 3 / 4);
    attempted = std::max(attempted, number);
    lastOk = failure.empty();
    try {
        if (lastOk) {
            lastWritten = began + took;
            if (failedInARow > 1)
                Report(fmt::format("preferences: saving {} works again ({} tries failed)", file, failedInARow),
                       false);
            failedInARow = 0;
            lastFailureLine.reset();
        } else {
            ++failedInARow;
            Report(fmt::format("preferences: saving {} failed at {}; the last saved file is kept", file, failure),
                   true);
        }
    } catch (const std::exception&) {
        // The line is lost; the state above is kept.
    }
    if (!lastOk && !hasPending && !inFrame) retry = true;
    done.notify_all();
}

void PreferenceWriter::Shared::Report(std::string line, bool failure) {
    const auto now = SteadyClock::now();
    if (failure && lastFailureLine && now - *lastFailureLine < kFailureLineEvery) return;
    if (failure) lastFailureLine = now;
    lines.push_back(std::move(line));
}

std::string PreferenceWriter::Shared::Write(const std::string& text) {
    const char* step = nullptr;
    const int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "create";
    } else {
        if (!WriteAll(calls, fd, text)) step = "write";
        else if (calls.Fsync(fd) != 0) step = "fsync";
        const int err = errno;
        if (calls.Close(fd) != 0 && !step) step = "close";
        else errno = err;
        if (!step && calls.Rename(temp.c_str(), file.c_str()) != 0) step = "rename";
    }
    if (step) {
        const int err = errno;
        calls.Unlink(temp.c_str());
        return fmt::format("{} ({})", step, std::strerror(err));
    }
    // The file is in place, durable once its folder is: synced now, even with
    // a newer snapshot waiting, since a stream of saves always has one.
    // A folder that cannot be synced only weakens durability.
    const char* unsynced = nullptr;
    if (!SyncFolder(calls, folder)) unsynced = "the folder of";
    // A folder made for this run is itself a new name in its parent.
    else if (!parentSynced && !SyncFolder(calls, ParentOf(folder))) unsynced = "the folder above the folder of";
    else parentSynced = true;
    if (unsynced) {
        const int err = errno;
        std::lock_guard lock(mutex);
        Report(fmt::format("preferences: syncing {} {} failed ({})", unsynced, file, std::strerror(err)), true);
    }
    return {};
}

void PreferenceWriter::MakeFolders(const std::string& file, PreferenceFileCalls& calls) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    std::vector<fs::path> missing;  // innermost first
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // Outermost first, each made durable in its parent before the next goes in it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (calls.Mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return;  // the first save says why
        SyncFolder(calls, ParentOf(*it));
    }
}

void PreferenceWriter::Serialize(const Snapshot& snapshot, std::string& out) {
    // Written by hand: a JSON document would allocate in its destructor, which
    // ends the process when memory runs out there; `out` keeps its storage.
    out.assign("{");
    bool first = true;
    for (const auto& [key, value] : snapshot) {
        out += first ? "\n " : ",\n ";
        first = false;
        AppendJsonString(out, key);
        out += ": {\"type\": \"";
        out += PreferenceTypeName(value);
        out += "\", \"value\": ";
        if (const int* i = std::get_if<int>(&value)) {
            char buf[16];
            const auto r = std::to_chars(buf, buf + sizeof buf, *i);
            out.append(buf, static_cast<std::size_t>(r.ptr - buf));
        } else if (const float* f = std::get_if<float>(&value)) {
            // The double of the float, in its shortest form: read back, it is the same float.
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(*f));
            const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
            out += text;
            if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
        } else {
            AppendJsonString(out, std::get<std::string>(value));
        }
        out += '}';
    }
    out += first ? "}\n" : "\n}\n";
}

}  // namespace engine
