// Power cuts while the store saves, replayed. A session hands a stream of
// snapshots to the writer, whose file-system calls go to a recorder in place
// of the disk (each fsync made slow, as a phone's flash is). Afterwards a power cut is replayed
// after every recorded call: a model of the disk keeps only what the calls
// had made durable by then (a file's bytes once the file was fsynced, a
// folder's names once the folder was, a new folder once its parent was: a
// first run makes its folders as a first start does), that
// state is laid out in a fresh folder and a fresh store opens it. The store
// it reads must be complete, one of the snapshots handed over (or the one
// from before), and no older than the newest snapshot handed over the loss
// bound before the cut; once a flush has said "written", the newest one.
//
// CI replays a short session; the long run is one command:
//   SWISH_CRASH_POINTS=2000 build/swish_tests --gtest_filter=PreferencesCrashReplay.*
// (SWISH_CRASH_FSYNC_MS sets the fsync's delay, 10 ms by default.)
#include "engine/Log.h"
#include "engine/PreferenceFileCalls.h"
#include "engine/PreferenceWriter.h"
#include "engine/Preferences.h"
#include "engine/Trace.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::max(0, std::atoi(text)) : fallback;
}

// One call as the disk saw it, stamped when it returned.
struct Call {
    enum Kind { Open, Write, Fsync, Close, Rename, Unlink, Mkdir, FlushDone } kind;
    double t;
    int fd = -1;  // Open's result, or the descriptor a call acted on
    int flags = 0;
    std::string path, to, bytes;
    bool ok = true;
    double began = 0;  // Fsync's start
};

// The writer's disk: every call recorded, none made. The disk itself is the
// model below; the shared machine's real one would only add its own stalls
// to the delays under test. An fsync takes `fsyncDelay`, the rest no time.
class RecordingCalls : public engine::PreferenceFileCalls {
public:
    RecordingCalls(Clock::time_point start, std::chrono::milliseconds fsyncDelay)
        : start_(start), fsyncDelay_(fsyncDelay) {}

    int Open(const char* path, int flags, mode_t) override {
        const int fd = nextFd_++;
        Add({Call::Open, 0, fd, flags, path, {}, {}, true});
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Add({Call::Write, 0, fd, 0, {}, {}, std::string(static_cast<const char*>(data), size), true});
        return static_cast<ssize_t>(size);
    }
    int Fsync(int fd) override {
        const double began = Now();
        std::this_thread::sleep_for(fsyncDelay_);
        Add({Call::Fsync, 0, fd, 0, {}, {}, {}, true, began});
        return 0;
    }
    int Close(int fd) override {
        Add({Call::Close, 0, fd, 0, {}, {}, {}, true});
        return 0;
    }
    int Rename(const char* from, const char* to) override {
        Add({Call::Rename, 0, -1, 0, from, to, {}, true});
        return 0;
    }
    int Unlink(const char* path) override {
        Add({Call::Unlink, 0, -1, 0, path, {}, {}, true});
        return 0;
    }
    int Mkdir(const char* path, mode_t) override {
        Add({Call::Mkdir, 0, -1, 0, path, {}, {}, true});
        return 0;
    }
    // The harness's own step, recorded in the same order.
    void FlushDone() { Add({Call::FlushDone, 0, -1, 0, {}, {}, {}, true}); }

    double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    std::vector<Call> Take() {
        std::lock_guard lock(mutex_);
        return std::move(calls_);
    }

private:
    void Add(Call call) {
        call.t = Now();
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    Clock::time_point start_;
    std::chrono::milliseconds fsyncDelay_;
    std::atomic<int> nextFd_{1000};
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// The disk after a power cut: what each call had made durable, nothing more.
// Folders and files are inodes; a folder's names reach the disk only when the
// folder is fsynced, a file's bytes only when the file is.
class DurableDisk {
public:
    static constexpr int kNone = -1;

    // `root` exists and is durable; `file` may hold `text` already (durably).
    DurableDisk(const fs::path& root, const fs::path& file, const std::optional<std::string>& text) {
        Folder(root);  // root's own name is taken as durable
        if (text) {
            const int folder = FolderAt(file.parent_path());
            const int inode = NewInode(false);
            inodes_[inode].live = inodes_[inode].durable = *text;
            inodes_[folder].liveNames[file.filename()] = inode;
            inodes_[folder].durableNames[file.filename()] = inode;
        }
    }

    void Apply(const Call& c) {
        if (!c.ok) return;
        switch (c.kind) {
            case Call::Mkdir: {
                const int parent = FolderAt(fs::path(c.path).parent_path());
                const int inode = NewInode(true);
                inodes_[parent].liveNames[fs::path(c.path).filename()] = inode;
                byPath_[fs::path(c.path).lexically_normal().string()] = inode;
                break;
            }
            case Call::Open: {
                if (c.flags & O_DIRECTORY) {
                    fds_[c.fd] = FolderAt(c.path);
                    break;
                }
                const int folder = FolderAt(fs::path(c.path).parent_path());
                const std::string name = fs::path(c.path).filename();
                const auto it = inodes_[folder].liveNames.find(name);
                int inode;
                if (it == inodes_[folder].liveNames.end()) {
                    inode = NewInode(false);  // may move the inodes: nothing of them is held across
                    inodes_[folder].liveNames[name] = inode;
                } else {
                    inode = it->second;
                    if (c.flags & O_TRUNC) inodes_[inode].live.clear();
                }
                fds_[c.fd] = inode;
                break;
            }
            case Call::Write: inodes_[fds_.at(c.fd)].live += c.bytes; break;
            case Call::Fsync: {
                Inode& n = inodes_[fds_.at(c.fd)];
                if (n.folder) n.durableNames = n.liveNames;
                else n.durable = n.live;
                break;
            }
            case Call::Close: fds_.erase(c.fd); break;
            case Call::Rename: {
                const int fromFolder = FolderAt(fs::path(c.path).parent_path());
                const int toFolder = FolderAt(fs::path(c.to).parent_path());
                auto& from = inodes_[fromFolder].liveNames;
                auto& to = inodes_[toFolder].liveNames;
                const auto it = from.find(fs::path(c.path).filename());
                const int inode = it->second;
                from.erase(it);
                to[fs::path(c.to).filename()] = inode;
                break;
            }
            case Call::Unlink: {
                const int folder = FolderAt(fs::path(c.path).parent_path());
                inodes_[folder].liveNames.erase(fs::path(c.path).filename());
                break;
            }
            case Call::FlushDone: break;
        }
    }

    // The durable bytes at `path` after a cut now; none when the path does not survive.
    std::optional<std::string> DurableText(const fs::path& path) const {
        int inode = root_;
        fs::path walked = rootPath_;
        for (const auto& part : path.lexically_relative(rootPath_)) {
            const auto& names = inodes_[inode].durableNames;
            const auto it = names.find(part.string());
            if (it == names.end()) return std::nullopt;
            inode = it->second;
        }
        if (inodes_[inode].folder) return std::nullopt;
        return inodes_[inode].durable;
    }

private:
    struct Inode {
        bool folder = false;
        std::string live, durable;
        std::map<std::string, int> liveNames, durableNames;
    };

    int NewInode(bool folder) {
        inodes_.push_back({});
        inodes_.back().folder = folder;
        return static_cast<int>(inodes_.size()) - 1;
    }
    void Folder(const fs::path& root) {
        root_ = NewInode(true);
        rootPath_ = root;
        byPath_[root.string()] = root_;
    }
    int FolderAt(const fs::path& path) {
        const auto it = byPath_.find(path.lexically_normal().string());
        if (it != byPath_.end()) return it->second;
        // A folder the harness made before recording (the file's, in a later run) is durable already.
        const int parent = FolderAt(path.parent_path());
        const int inode = NewInode(true);
        inodes_[parent].liveNames[path.filename()] = inode;
        inodes_[parent].durableNames[path.filename()] = inode;
        byPath_[path.lexically_normal().string()] = inode;
        return inode;
    }

    std::vector<Inode> inodes_;
    std::map<std::string, int> byPath_;
    std::map<int, int> fds_;
    int root_ = kNone;
    fs::path rootPath_;
};

struct Handed {
    double t;
    int count;
};

struct Scenario {
    const char* name;
    bool firstRun;  // the store's folder is made by this run
};

class PreferencesCrashReplay : public ::testing::TestWithParam<Scenario> {};

TEST_P(PreferencesCrashReplay, APowerCutAfterAnyCallKeepsARecentCompleteSave) {
    const Scenario& scenario = GetParam();
    char tmpl[] = "/tmp/swish-prefs-crash-XXXXXX";
    const fs::path root = ::mkdtemp(tmpl);
    // A first run makes two folders: XDG_DATA_HOME's and the game's in it.
    const fs::path folder = root / (scenario.firstRun ? "share/swish" : "swish");
    const fs::path file = folder / "prefs.json";
    const int wantedPoints = EnvInt("SWISH_CRASH_POINTS", 0);
    const auto fsyncDelay = std::chrono::milliseconds(EnvInt("SWISH_CRASH_FSYNC_MS", 10));

    // The file as the run before left it (count 0), unless this is the first run.
    std::optional<std::string> before;
    if (!scenario.firstRun) {
        engine::PreferenceWriter::Snapshot zero{{"count", 0}};
        std::string text;
        engine::PreferenceWriter::Serialize(zero, text);
        fs::create_directory(folder);
        std::ofstream(file, std::ios::binary) << text;
        before = text;
    }

    const auto start = Clock::now();
    RecordingCalls calls(start, fsyncDelay);
    std::vector<Handed> handed;
    if (!scenario.firstRun) handed.push_back({-1.0, 0});
    double flushedAt = 0;
    {
        if (scenario.firstRun) engine::PreferenceWriter::MakeFolders(file.string(), calls);
        engine::PreferenceWriter writer(file.string(), calls);
        engine::PreferenceMap values;
        std::mt19937 rng(7);
        // Saves every 0-3 ms, as a game that saves on every change does.
        for (int n = 1;; ++n) {
            const double t = calls.Now();
            if (wantedPoints > 0 ? calls.size() >= static_cast<std::size_t>(wantedPoints) || t > 120 : t > 0.5) break;
            values["count"] = n;
            values["k" + std::to_string(n % 30)] = std::string(rng() % 300, static_cast<char>('a' + n % 26));
            handed.push_back({t, n});
            writer.Submit(values);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
        ASSERT_EQ(writer.Flush(std::chrono::seconds(30)), engine::PreferenceWriter::FlushResult::Written);
        calls.FlushDone();
        flushedAt = calls.Now();
    }
    const std::vector<Call> record = calls.Take();

    // The loss bound the writer promises on a disk (and a machine) as fast as
    // this one was: 100 ms while its writes (temporary file to folder sync, two
    // fsyncs) are quick; else the write in progress and the newest one's own,
    // each as slow as the slowest seen, and a margin for waking up.
    // (The first write also syncs the folder's parent: it is left out.)
    double slowestFsync = 0, slowestWrite = 0, writeBegan = -1;
    int writes = 0;
    for (const Call& c : record) {
        if (c.kind == Call::Open && !(c.flags & O_DIRECTORY)) writeBegan = ++writes > 1 ? c.t : -1;
        if (c.kind != Call::Fsync) continue;
        slowestFsync = std::max(slowestFsync, c.t - c.began);
        if (writeBegan >= 0) slowestWrite = std::max(slowestWrite, c.t - writeBegan);
    }
    const double bound = std::max(0.1, 3 * slowestWrite);

    // Replays a cut after each call (and before the first).
    DurableDisk disk(root, file, before);
    const fs::path replay = root / "replay";
    fs::create_directory(replay);
    int points = 0, damaged = 0, notHanded = 0, tooOld = 0, entriesLost = 0, staleAfterFlush = 0;
    double worstAge = 0;
    bool flushed = false;
    for (std::size_t k = 0; k <= record.size(); ++k) {
        if (k > 0) {
            disk.Apply(record[k - 1]);
            if (record[k - 1].kind == Call::FlushDone) flushed = true;
        }
        // The cut may come until the next call has taken effect.
        const double cutAt = k < record.size() ? record[k].t : flushedAt;
        ++points;

        // A fresh start on what survived.
        for (const auto& e : fs::directory_iterator(replay)) fs::remove(e.path());
        const std::optional<std::string> text = disk.DurableText(file);
        if (text) std::ofstream(replay / "prefs.json", std::ios::binary) << *text;
        engine::Log log;
        log.SetEcho(false);
        std::vector<std::string> lines;
        log.AddSink([&lines](std::string_view line) { lines.emplace_back(line); });
        engine::Trace trace;
        int count = -1;
        {
            engine::Preferences fresh(log, trace);
            fresh.Open((replay / "prefs.json").string());
            if (fresh.HasKey("count")) count = fresh.GetInt("count");
            else if (!text) count = -1;  // no file: nothing at all survived
        }
        if (!lines.empty()) {
            ++damaged;
            ADD_FAILURE() << "cut after call " << k << ": the fresh start logged " << lines[0];
            continue;
        }
        const auto found = std::find_if(handed.begin(), handed.end(), [&](const Handed& h) { return h.count == count; });
        if (count >= 0 && found == handed.end()) {
            ++notHanded;
            ADD_FAILURE() << "cut after call " << k << ": count " << count << " was never handed over";
        }
        // The newest snapshot handed over a bound before the cut must have survived.
        int due = -1;
        for (const Handed& h : handed)
            if (h.t <= cutAt - bound) due = h.count;
        if (due > 0 && count < due) {
            ++tooOld;
            entriesLost += due - std::max(count, 0);
        }
        // How long the oldest snapshot the cut loses had been handed over.
        const auto oldestLost =
            std::find_if(handed.begin(), handed.end(), [&](const Handed& h) { return h.count > count && h.t <= cutAt; });
        if (oldestLost != handed.end()) worstAge = std::max(worstAge, cutAt - oldestLost->t);
        if (flushed && count != handed.back().count) ++staleAfterFlush;
    }
    const std::size_t saves = handed.size() - (scenario.firstRun ? 0 : 1);
    std::printf("preferences crash replay (%s): %d cut points over %.2f s of saves (%zu handed over, fsync +%lld ms, "
                "slowest fsync %.1f ms, slowest write %.1f ms, bound %.0f ms): %d damaged, %d never handed over, %d older than the bound "
                "(%d saves lost; the oldest save a cut lost was %.0f ms old), %d stale after the flush\n",
                scenario.name, points, flushedAt, saves, static_cast<long long>(fsyncDelay.count()),
                slowestFsync * 1000, slowestWrite * 1000, bound * 1000, damaged, notHanded, tooOld, entriesLost, worstAge * 1000,
                staleAfterFlush);
    EXPECT_GT(saves, 50u) << "too few saves to show anything";
    EXPECT_EQ(tooOld, 0) << "cuts whose surviving file is older than the loss bound";
    EXPECT_EQ(staleAfterFlush, 0) << "cuts after a flush said written that lose the newest save";
    std::error_code ec;
    fs::remove_all(root, ec);
}

INSTANTIATE_TEST_SUITE_P(Runs, PreferencesCrashReplay,
                         ::testing::Values(Scenario{"LaterRun", false}, Scenario{"FirstRun", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
