#pragma once
// The preference store: integers, floats and strings by key. A key holds one
// type; reading it as another type, or reading an absent key, gives the
// default. Writes stay in memory until Save(). Every call is for the main
// thread; the file is written by the store's own writer thread.
//
// The file is JSON ({"KEY": {"type": "int", "value": 3}, ...}).
//
// Saving. Save() copies the values (no JSON is built on the main thread) and
// hands the copy to the writer thread, which writes it durably: a temporary
// file in the file's folder, fsync, rename, fsync of the folder. A newer
// copy replaces one still waiting (latest wins), and saves that come close
// together are gathered into one write: the writer waits up to 50 ms after
// the first of them, less on a slow disk (none once a write takes 25 ms).
// Guarantees:
//  - once a save has been written, a kill at any moment never leaves a
//    missing, empty, partial or corrupt file;
//  - a kill or a power cut loses at most the saves of the last 100 ms (every
//    rename is made durable by its folder's fsync; the gathering wait,
//    the write in progress and the newest save's own write fit in 100 ms on
//    any disk whose fsync takes under 20 ms: a write makes two);
//  - a failed write keeps the last good file and logs one line (then at most
//    one per ten seconds while it keeps failing); the writer tries again a
//    second later unless a newer save comes first;
//  - Flush() waits until every save so far is on disk (the writer starts at
//    once, without gathering); a clean exit (and the library mode's pause)
//    calls Save() and then Flush();
//  - a store whose last save failed says so when it closes, in one line that
//    tells what the file holds instead (an earlier save of this session, or
//    what it held at the start).
//
// Reading. Open() decodes the file entry by entry: every good entry is kept;
// the bad ones (a number out of range or of the wrong kind, a float beyond
// float range, a string over kMaxPreferenceString, anything nested, an entry
// syntax damage cut through) are dropped and named in one log line, the
// original is kept beside the file as "<file>.corrupt-<n>" (once per distinct
// damaged file: a start cut short before the write-back makes no second
// copy) and the good entries are written back at once. A file
// that holds nothing usable (not JSON, not a JSON object, cut off before its
// first entry, over 16 MiB) is moved aside whole under that name and the
// store starts empty. An empty file is an empty store.
//
// A file that cannot be read (no permission, a directory, a FIFO, a device)
// is never moved or overwritten: one log line, and the run goes on with the
// defaults in memory and saves nothing. The file is opened without blocking,
// so a FIFO or a device never holds up the start.
//
// One instance writes a file at a time. Open() takes an advisory lock
// (flock) on "<file>.lock" beside it; a second instance on the same file does
// not wait: it reads the file, says in one log line that it runs read-only,
// and keeps its changes in memory only. Only the lock holder removes the
// temporary files a killed save left behind.
//
// A symbolic link is resolved once, at Open(): the store reads, locks and
// saves its target, in the target's folder; the link stays a link.
//
// Trace: "pref" on every write, "pref_save" on every Save() that hands over
// changes (in the frame of the call, whatever the disk does), "pref_load" on
// Open() of a file.
#include "engine/PreferenceValue.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Log;
class PreferenceWriter;
class Trace;

class Preferences {
public:
    Preferences(Log& log, Trace& trace);
    // Flushes (bounded, as Flush()) and releases the file.
    ~Preferences();
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;

    // Loads from `path` (a missing file is an empty store) and saves there
    // from now on. An empty path keeps the store in memory only. Reopening
    // first flushes what the previous file still had to write.
    void Open(const std::string& path);
    // The path as given to Open().
    const std::string& path() const { return path_; }
    // False when this run cannot write its file: another instance holds it,
    // or it could not be read.
    bool writable() const { return mode_ != Mode::NoSaving; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    // A non-finite value is refused with a log line (JSON cannot hold it).
    void SetFloat(std::string_view key, float value);
    // A value over kMaxPreferenceString bytes is refused with a log line.
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Hands the changes since the last save to the writer thread and returns
    // at once; logs the writer's failures since the last call. False when
    // this run saves nothing (see writable()).
    bool Save();
    // Waits, at most `limit`, until every save so far is durably written (it
    // takes no new snapshot: call Save() first), then logs the writer's
    // failures. True when all of them are on disk (always, in memory only).
    bool Flush(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The XDG default: $XDG_DATA_HOME/swish/prefs.json (~/.local/share/...).
    static std::string DefaultPath();

private:
    enum class Mode { Memory, Saving, NoSaving };
    struct LockFile {
        int fd = -1;
        LockFile() = default;
        LockFile(LockFile&& other) noexcept;
        LockFile& operator=(LockFile&& other) noexcept;
        ~LockFile();
    };

    void Close();
    void Load();
    void Store(std::string_view key, PreferenceValue value);
    void LogWriterLines();

    PreferenceMap values_;
    std::string path_;
    std::string file_;  // path_ with its symbolic links resolved
    Mode mode_ = Mode::Memory;
    bool dirty_ = false;
    LockFile lock_;
    std::unique_ptr<PreferenceWriter> writer_;
    std::string heldAtStart_;  // what the file held at Open, as the exit line tells it
    Log* log_;
    Trace* trace_;
};

}  // namespace engine
