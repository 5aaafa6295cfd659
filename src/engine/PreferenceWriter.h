#pragma once
// The preference store's writer thread: takes snapshots of the store from
// the main thread and writes each durably to the file, off the frame.
//
// A write goes to "<file>.tmp-<pid>" in the file's folder, is fsynced,
// renamed over the file, and the folder is fsynced, every time: a rename is
// durable only once its folder is, and under a stream of saves there is
// always a newer one waiting, so leaving the sync to it would leave every
// rename of the stream unsynced. The writer's first write also syncs the
// folder's parent, so that a folder made for this run (a first start) is
// still there after a power cut. So at every moment, and after a power cut,
// the file is a complete snapshot, the old or the new, and a snapshot counts
// as written (Flush) only once its rename is durable. A snapshot that arrives
// while another still waits replaces it (latest wins). The writer gathers
// snapshots: it starts a write up to 50 ms after the first snapshot it has
// not written came (less as its recent writes were slower: none once one
// took 25 ms), or at once when a Flush waits; on a disk whose fsync takes
// under 20 ms (two a write) the newest snapshot is durable within 100 ms. A failed write keeps
// the last good file; the writer tries again a second later unless a newer
// snapshot comes first, and its failures wait in FailureLines() for the
// main thread to log (one line, then at most one per ten seconds while it
// keeps failing, and one when writing works again).
//
// The snapshots, the file's text and the buffers that carry them between the
// threads are kept and reused: once they have grown to the store's size, a
// save allocates nothing on either thread.
//
// Should no thread be had (a tight memory limit), Submit writes at once, in
// the caller's frame, and says so in one line.
//
// Submit, Flush and FailureLines may be called from any one thread (the
// store calls them from the main thread). The writer thread touches nothing
// but this object's shared state, which it keeps alive by itself: a writer
// whose disk never answers is left behind at destruction, not waited for.
#include "engine/PreferenceFileCalls.h"
#include "engine/PreferenceValue.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class PreferenceWriter {
public:
    struct Entry {
        std::string key;
        PreferenceValue value;
    };
    // A copy of the store's values, in key order.
    using Snapshot = std::vector<Entry>;

    // Starts the thread; `file` is the store's resolved path (no symlink).
    // Every file-system call goes through `calls`, which must outlive the writer.
    explicit PreferenceWriter(std::string file, PreferenceFileCalls& calls = PreferenceFileCalls::System());
    // Waits as Flush(kExitWait) does, then ends the thread.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Hands over a copy of `values`; returns at once. A copy that replaces
    // one still waiting does not wake the thread: it is gathering already,
    // and takes whichever copy waits when its gathering ends.
    void Submit(const PreferenceMap& values);
    enum class FlushResult { Written, Failed, TimedOut };
    // Waits, at most `limit`, until every snapshot submitted so far has been
    // written (Written) or its write has failed (Failed).
    FlushResult Flush(std::chrono::milliseconds limit);
    // The lines to log since the last call.
    std::vector<std::string> FailureLines();
    // When the newest snapshot that reached the disk was written; none while
    // no write of this writer has worked.
    std::optional<std::chrono::steady_clock::time_point> LastWritten();

    // Makes the folder of `file` and any missing above it, each made durable
    // in its parent (a first start on a fresh machine makes the XDG folders).
    static void MakeFolders(const std::string& file, PreferenceFileCalls& calls = PreferenceFileCalls::System());

    // JSON text of a snapshot, as the file holds it, in `out` (replaced).
    static void Serialize(const Snapshot& snapshot, std::string& out);

    static constexpr std::chrono::milliseconds kExitWait{10000};

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Snapshot filling_;  // the caller's side of the buffers handed over
    std::thread thread_;
};

}  // namespace engine
