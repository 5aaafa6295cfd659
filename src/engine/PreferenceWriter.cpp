#include "engine/PreferenceWriter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kRetryAfter = std::chrono::seconds(1);
constexpr auto kFailureLineEvery = std::chrono::seconds(10);

// Writes all of `data` to `fd`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename durable: the directory entry must reach the disk too.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

struct PreferenceWriter::Shared {
    explicit Shared(std::string f) : file(std::move(f)), temp(fmt::format("{}.tmp-{}", file, ::getpid())) {}

    // Runs on the writer thread until `stop`.
    void Run();
    // "" when the snapshot is in place; else what failed.
    std::string Write(const std::string& text);
    void Report(std::string line, bool failure);

    const std::string file;
    const std::string temp;

    std::mutex mutex;
    std::condition_variable work;   // a snapshot waits, or stop
    std::condition_variable done;   // an attempt ended
    std::optional<PreferenceMap> pending;
    std::optional<PreferenceMap> retry;  // the last failed snapshot, if nothing newer came
    unsigned long long submitted = 0;    // number of the newest snapshot handed over
    unsigned long long pendingNumber = 0;
    unsigned long long attempted = 0;    // number of the newest snapshot whose write ended
    bool lastOk = true;
    bool stop = false;
    std::vector<std::string> lines;
    int failedInARow = 0;
    std::optional<SteadyClock::time_point> lastFailureLine;
};

PreferenceWriter::PreferenceWriter(std::string file)
    : shared_(std::make_shared<Shared>(std::move(file))), thread_([shared = shared_] { shared->Run(); }) {}

PreferenceWriter::~PreferenceWriter() {
    bool idle;
    {
        std::unique_lock lock(shared_->mutex);
        const unsigned long long target = shared_->submitted;
        idle = shared_->done.wait_for(lock, kExitWait, [&] { return shared_->attempted >= target; });
        shared_->stop = true;
        shared_->work.notify_all();
    }
    if (idle) thread_.join();
    else thread_.detach();  // its disk does not answer: the thread keeps its state alive by itself
}

void PreferenceWriter::Submit(PreferenceMap snapshot) {
    std::lock_guard lock(shared_->mutex);
    shared_->pending = std::move(snapshot);
    shared_->retry.reset();
    shared_->pendingNumber = ++shared_->submitted;
    shared_->work.notify_all();
}

PreferenceWriter::FlushResult PreferenceWriter::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    const unsigned long long target = shared_->submitted;
    if (!shared_->done.wait_for(lock, limit, [&] { return shared_->attempted >= target; }))
        return FlushResult::TimedOut;
    return shared_->lastOk ? FlushResult::Written : FlushResult::Failed;
}

std::vector<std::string> PreferenceWriter::FailureLines() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->lines, {});
}

void PreferenceWriter::Shared::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (retry && !pending) {
            work.wait_for(lock, kRetryAfter, [&] { return stop || pending.has_value(); });
            if (!pending && retry && !stop) {
                pending = std::move(retry);
                retry.reset();
                pendingNumber = attempted;
            }
        } else {
            work.wait(lock, [&] { return stop || pending.has_value(); });
        }
        if (stop) return;
        if (!pending) continue;
        PreferenceMap snapshot = std::move(*pending);
        pending.reset();
        const unsigned long long number = pendingNumber;
        lock.unlock();
        const std::string failure = Write(Serialize(snapshot));
        lock.lock();
        attempted = std::max(attempted, number);
        lastOk = failure.empty();
        if (lastOk) {
            if (failedInARow > 1)
                Report(fmt::format("preferences: saving {} works again ({} tries failed)", file, failedInARow),
                       false);
            failedInARow = 0;
            lastFailureLine.reset();
        } else {
            ++failedInARow;
            Report(fmt::format("preferences: saving {} failed at {}; the last saved file is kept", file, failure),
                   true);
            if (!pending) retry = std::move(snapshot);
        }
        done.notify_all();
    }
}

void PreferenceWriter::Shared::Report(std::string line, bool failure) {
    const auto now = SteadyClock::now();
    if (failure && lastFailureLine && now - *lastFailureLine < kFailureLineEvery) return;
    if (failure) lastFailureLine = now;
    lines.push_back(std::move(line));
}

std::string PreferenceWriter::Shared::Write(const std::string& text) {
    const char* step = nullptr;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "create";
    } else {
        if (!WriteAll(fd, text)) step = "write";
        else if (::fsync(fd) != 0) step = "fsync";
        if (::close(fd) != 0 && !step) step = "close";
        if (!step && ::rename(temp.c_str(), file.c_str()) != 0) step = "rename";
    }
    if (step) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fmt::format("{} ({})", step, std::strerror(err));
    }
    // The file is in place. When a newer snapshot already waits, its own
    // folder sync makes this rename durable too (a power cut before it leaves
    // the previous complete file), so the newer one starts a sync earlier.
    {
        std::lock_guard lock(mutex);
        if (pending) return {};
    }
    // A folder that cannot be synced only weakens durability.
    if (!SyncFolder(fs::path(file).parent_path())) {
        const int err = errno;
        std::lock_guard lock(mutex);
        Report(fmt::format("preferences: syncing the folder of {} failed ({})", file, std::strerror(err)), true);
    }
    return {};
}

std::string PreferenceWriter::Serialize(const PreferenceMap& snapshot) {
    Json doc = Json::object();
    for (const auto& [key, value] : snapshot) {
        Json entry{{"type", PreferenceTypeName(value)}};
        std::visit([&](const auto& v) { entry["value"] = v; }, value);
        doc[key] = std::move(entry);
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
