#include "engine/Preferences.h"

#include "engine/Log.h"
#include "engine/PreferenceDecoder.h"
#include "engine/PreferenceWriter.h"
#include "engine/Trace.h"
#include "engine/XdgPath.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The store of this game is a few hundred bytes; a file far larger was not
// written by it and is not read into memory.
constexpr off_t kMaxFileBytes = 16 << 20;
// At most this many dropped entries are named in the log line.
constexpr std::size_t kNamedDrops = 5;

// The file a chain of symbolic links ends at (the path itself if none).
std::string ResolveLinks(const std::string& path) {
    // The writer saves by renaming over its target, which would replace a link itself and not the
    // file it points to, so links are followed first.
    fs::path p(path);
    std::error_code ec;
    // The hop limit ends a cycle of links.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/prefs.json pointing to
        // ../b/p.json gives /a/../b/p.json, normalised below to /b/p.json.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.lexically_normal().string();
}

// A name next to `path` that no file has yet: "<path>.corrupt-<n>".
std::string FreeAsideName(const std::string& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = fmt::format("{}.corrupt-{}", path, n);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

// A save killed between creating its temporary file and the rename leaves
// that file behind; the store never reads it, so it only takes space.
void RemoveLeftoverTemps(const fs::path& target) {
    // Open calls this only in Saving mode, so an instance that finds the store locked leaves the
    // owner's temporary file alone.
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".tmp-";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        // rfind with position 0 is a starts-with test: for prefs.json it matches
        // prefs.json.tmp-123. Errors in removing are ignored, since the store works with the
        // leftover in place.
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(fileEc)) fs::remove(it->path(), fileEc);
    }
}

// Writes `text` durably to a new file `path`; "" on success, else why not.
std::string WriteNewFile(const std::string& path, const std::string& text) {
    // O_EXCL makes the creation fail if the name was taken after FreeAsideName chose it, so an
    // existing file is not overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += static_cast<std::size_t>(n);
    }
    // errno is read here, before close and unlink can change it. The fsync runs only when all of
    // the text was written; otherwise errno still holds the write's error.
    const int err = done < text.size() || ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (err == 0) return {};
    ::unlink(path.c_str());
    return std::strerror(err);
}

// Keeps `text`, the original of a damaged file at `path`, beside it as
// "<path>.corrupt-<n>"; the name it is kept under, or "" with why not in
// `error`. A copy kept before (a run killed before it wrote the good entries
// back finds the same damage again) is not made twice: one copy per distinct
// damaged file. The copy is written under a temporary name and renamed, so
// a kill while writing it leaves no partial copy to be told apart later.
std::string KeepAside(const std::string& path, const std::string& text, const std::string& temp,
                      std::string& error) {
    std::error_code ec;
    int n = 1;
    for (;; ++n) {
        const std::string candidate = fmt::format("{}.corrupt-{}", path, n);
        const auto status = fs::symlink_status(candidate, ec);
        if (!fs::exists(status)) break;
        if (fs::is_regular_file(status) && fs::file_size(candidate, ec) == text.size() && !ec) {
            std::ifstream in(candidate, std::ios::binary);
            std::string kept(text.size(), '\0');
            if (in.read(kept.data(), static_cast<std::streamsize>(kept.size())) && kept == text) return candidate;
        }
    }
    if (std::string err = WriteNewFile(temp, text); !err.empty()) {
        error = err;
        return {};
    }
    const std::string aside = fmt::format("{}.corrupt-{}", path, n);
    if (::rename(temp.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return {};
    }
    return aside;
}

// What reading the file gave: its text, or why it could not be read.
struct FileText {
    bool missing = false;
    bool tooLarge = false;
    std::string unreadable;  // why, when it could not be read
    std::string text;
};

// At most one of missing, tooLarge and unreadable is set, and text is empty in those cases. Empty
// text with none of them set means an empty file.
FileText ReadFile(const std::string& path) {
    FileText out;
    // Non-blocking, so that a FIFO in the file's place cannot hold up the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) out.missing = true;
        else out.unreadable = fmt::format("cannot be read ({})", std::strerror(errno));
        return out;
    }
    // fstat looks at the file that was opened, not at whatever the path names by now.
    struct stat st {};
    if (::fstat(fd, &st) != 0) out.unreadable = fmt::format("cannot be read ({})", std::strerror(errno));
    else if (S_ISDIR(st.st_mode)) out.unreadable = "is a directory";
    else if (!S_ISREG(st.st_mode)) out.unreadable = "is not a regular file";
    else if (st.st_size > kMaxFileBytes) out.tooLarge = true;
    if (!out.unreadable.empty() || out.tooLarge) {
        ::close(fd);
        return out;
    }
    out.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.unreadable = fmt::format("cannot be read ({})", std::strerror(errno));
            out.text.clear();
            break;
        }
        if (n == 0) break;
        out.text.append(buf, static_cast<std::size_t>(n));
        // Checked again because a file can grow after fstat reported its size. Exactly 16 MiB
        // still passes.
        if (out.text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
            out.tooLarge = true;
            out.text.clear();
            break;
        }
    }
    ::close(fd);
    return out;
}

// Flush's wait, for Flush and the close: logs the writer's lines, and a wait that timed out.
PreferenceWriter::FlushResult WaitForWriter(PreferenceWriter& writer, Log& log, const std::string& file,
                                            std::chrono::milliseconds limit) {
    const auto result = writer.Flush(limit);
    for (const auto& line : writer.FailureLines()) log.Error(line);
    if (result == PreferenceWriter::FlushResult::TimedOut)
        log.Error(fmt::format("preferences: writing {} takes over {} ms; not waiting any longer", file, limit.count()));
    return result;
}

// With seven drops, five are named and the line ends in " and 2 more".
std::string DescribeDrops(const std::vector<std::string>& dropped) {
    std::string out = fmt::format("dropped {} bad {}: ", dropped.size(), dropped.size() == 1 ? "entry" : "entries");
    for (std::size_t i = 0; i < dropped.size() && i < kNamedDrops; ++i) out += (i ? ", " : "") + dropped[i];
    if (dropped.size() > kNamedDrops) out += fmt::format(" and {} more", dropped.size() - kNamedDrops);
    return out;
}

}  // namespace

// The source is left with -1, so a descriptor has one owner and is closed once.
Preferences::LockFile::LockFile(LockFile&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

Preferences::LockFile& Preferences::LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

Preferences::LockFile::~LockFile() {
    if (fd >= 0) ::close(fd);  // closing releases the flock
}

Preferences::Preferences(Log& log, Trace& trace) : log_(&log), trace_(&trace) {}

Preferences::~Preferences() {
    // Logging the writer's last lines allocates; a destructor must not throw
    // (it may run while a bad_alloc unwinds the run).
    try {
        Close();
    } catch (const std::exception&) {
        // Dropping the writer still waits for submitted snapshots, up to kExitWait, in its own
        // destructor; only lines not yet logged are lost.
        writer_.reset();
    }
}

Preferences::Preferences(Preferences&&) noexcept = default;

Preferences& Preferences::operator=(Preferences&& other) noexcept {
    if (this != &other) {
        Close();
        values_ = std::move(other.values_);
        path_ = std::move(other.path_);
        file_ = std::move(other.file_);
        mode_ = other.mode_;
        dirty_ = other.dirty_;
        lock_ = std::move(other.lock_);
        writer_ = std::move(other.writer_);
        heldAtStart_ = std::move(other.heldAtStart_);
        log_ = other.log_;
        trace_ = other.trace_;
    }
    return *this;
}

void Preferences::Close() {
    if (writer_) {
        if (WaitForWriter(*writer_, *log_, file_, PreferenceWriter::kExitWait) == PreferenceWriter::FlushResult::Failed) {
            // The failures were told as they came, early in a long session;
            // the end says what was lost and what the file holds instead.
            std::string holds = heldAtStart_;
            if (const auto written = writer_->LastWritten())
                holds = fmt::format("what this session saved {:.1f} s before the end",
                                    std::chrono::duration<double>(std::chrono::steady_clock::now() - *written).count());
            log_->Error(fmt::format("preferences: this session's last changes were not saved: writing {} failed; "
                                    "it holds {}", file_, holds));
        }
        writer_.reset();
    }
    lock_ = LockFile{};
}

void Preferences::Open(const std::string& path) {
    // Reopening finishes with the earlier file before the state that describes it is reset.
    Close();
    values_.clear();
    dirty_ = false;
    path_ = path;
    file_.clear();
    mode_ = Mode::Memory;
    // An empty path gives a store in memory only, with no lock, no file and no writer.
    if (path_.empty()) return;

    file_ = ResolveLinks(path_);
    mode_ = Mode::Saving;
    // The lock sits on a separate file because each save renames a new file over the store, and a
    // flock would stay with the old inode.
    lock_.fd = ::open((file_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Without a lock file (a read-only folder) there is nothing to share:
    // saves there fail and say so.
    if (lock_.fd >= 0 && ::flock(lock_.fd, LOCK_EX | LOCK_NB) != 0) {
        // Assigning an empty LockFile closes the descriptor that could not be locked.
        lock_ = LockFile{};
        mode_ = Mode::NoSaving;
        log_->Error(fmt::format("preferences: {} is in use by another instance; this one runs read-only "
                                "(its changes are not saved)", file_));
    }
    if (mode_ == Mode::Saving) RemoveLeftoverTemps(file_);
    Load();
}

void Preferences::Load() {
    const bool owner = mode_ == Mode::Saving;
    FileText file = ReadFile(file_);
    PreferenceDecoder::Result decoded;
    std::string aside;
    bool rewrite = false;

    if (!file.unreadable.empty()) {
        // What could not be read may still be good: leave it exactly as it is.
        mode_ = Mode::NoSaving;
        log_->Error(fmt::format("preferences: {} {}; running on defaults, nothing is saved this run", file_,
                                file.unreadable));
    } else if (file.tooLarge || (!file.missing && !file.text.empty())) {
        if (!file.tooLarge) decoded = PreferenceDecoder::Decode(file.text);
        const bool whole = file.tooLarge || decoded.notAStore;
        const std::string why = file.tooLarge ? std::string("is larger than 16 MiB") : decoded.damage;
        if (whole) decoded.values.clear();
        if (whole || !decoded.dropped.empty() || !decoded.damage.empty()) {
            std::string line = fmt::format("preferences: {} ", file_);
            if (whole) {
                line += why;
            } else {
                if (!decoded.dropped.empty()) line += DescribeDrops(decoded.dropped);
                if (!decoded.damage.empty()) line += (decoded.dropped.empty() ? "" : "; ") + decoded.damage;
                line += fmt::format("; kept {} {}", decoded.values.size(),
                                    decoded.values.size() == 1 ? "entry" : "entries");
            }
            if (!owner) {
                line += "; left as it is (read-only)";
            } else if (whole) {
                aside = FreeAsideName(file_);
                std::error_code ec;
                fs::rename(file_, aside, ec);
                if (ec) {
                    line += fmt::format("; moving it aside failed ({})", ec.message());
                    aside.clear();
                } else {
                    line += fmt::format("; moved to {}, starting empty", aside);
                }
                dirty_ = true;  // the next save writes a good file in its place
            } else {
                std::string err;
                aside = KeepAside(file_, file.text, fmt::format("{}.tmp-{}-aside", file_, ::getpid()), err);
                if (!aside.empty()) {
                    line += fmt::format("; the original is kept as {}", aside);
                    rewrite = true;
                } else {
                    line += fmt::format("; keeping a copy of the original failed ({})", err);
                }
            }
            log_->Error(line);
        }
        values_ = std::move(decoded.values);
    } else if (!file.missing) {
        log_->Error(fmt::format("preferences: {} is empty; starting empty", file_));
        rewrite = true;  // an empty store in its place, so that the next start finds it well-formed
    }

    if (file.missing) heldAtStart_ = "no file (there was none when the session started)";
    else if (!aside.empty() && values_.empty()) heldAtStart_ = fmt::format("no file (the damaged one was moved to {})", aside);
    else heldAtStart_ = fmt::format("the {} {} it held when the session started", values_.size(),
                                    values_.size() == 1 ? "entry" : "entries");
    if (mode_ == Mode::Saving) {
        writer_ = std::make_unique<PreferenceWriter>(file_);
        LogWriterLines();
        // The good entries replace the damaged file now, so that the next start
        // finds nothing to drop.
        if (rewrite) writer_->Submit(values_);
    }
    if (trace_->enabled())
        trace_->Emit("pref_load", {{"entries", values_.size()},
                                   {"dropped", decoded.dropped.size()},
                                   {"aside", aside},
                                   {"saving", mode_ == Mode::Saving}});
}

// A value stored under another type counts as absent, with no conversion: after SetInt("x", 3),
// GetFloat("x", 1.5f) returns 1.5.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// Returns a copy, so the result stays valid when the key is later changed or deleted.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Preferences::Store(std::string_view key, PreferenceValue value) {
    // Traced first, because the value is moved into the map further down.
    if (trace_->enabled()) {
        Trace::Json fields{{"key", std::string(key)}, {"type", PreferenceTypeName(value)}};
        std::visit([&](const auto& v) { fields["value"] = v; }, value);
        trace_->Emit("pref", std::move(fields));
    }
    // An existing key takes on the new value's type as well. dirty_ is raised even when the value
    // is the same as before, so the next Save submits again.
    const auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) { Store(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: such a value could never be read back.
    if (!std::isfinite(value)) {
        log_->Error(fmt::format("preferences: {} is not a finite number; not stored", key));
        return;
    }
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // The limit counts bytes, not characters, and is the one the decoder applies: exactly 1048576
    // bytes still fit.
    if (value.size() > kMaxPreferenceString) {
        log_->Error(fmt::format("preferences: {} is {} bytes long, over the {} a string may hold; not stored", key,
                                value.size(), kMaxPreferenceString));
        return;
    }
    Store(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key leaves dirty_ as it was, so it does not cause a write by itself.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Preferences::LogWriterLines() {
    if (!writer_) return;
    // FailureLines empties the writer's list, so each line is logged once, and on the caller's
    // thread; the writer's thread does not touch the log.
    for (const auto& line : writer_->FailureLines()) log_->Error(line);
}

// True means that the snapshot was handed over or that nothing had changed, not that it is on
// disk; Flush reports that. Memory mode has no writer and returns true as well.
bool Preferences::Save() {
    LogWriterLines();
    if (mode_ == Mode::NoSaving) return false;
    if (!dirty_) return true;
    // Cleared at hand-over, before the outcome of the write is known.
    dirty_ = false;
    if (trace_->enabled()) trace_->Emit("pref_save");
    if (writer_) writer_->Submit(values_);
    return true;
}

bool Preferences::Flush(std::chrono::milliseconds limit) {
    if (!writer_) return mode_ == Mode::Memory;
    return WaitForWriter(*writer_, *log_, file_, limit) == PreferenceWriter::FlushResult::Written;
}

std::string Preferences::DefaultPath() { return XdgPath("XDG_DATA_HOME", ".local/share", "prefs.json"); }

}  // namespace engine
