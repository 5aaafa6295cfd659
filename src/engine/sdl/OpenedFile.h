#pragma once
// A file opened read-only, read where it is asked to be (pread) through SDL
// streams: a stream reads only the bytes asked of it, through the page
// cache, and maps nothing into the process, so a large font a run draws a
// few characters of costs the process the tables its renderer keeps, not
// the pages around every glyph it touched (a mapping's faults bring in
// their neighbours too: 2.1 MB of IPAGothic for the court's Japanese texts).
// The kernel is asked to read the whole file ahead when it is opened, so a
// read in a frame comes from memory rather than from the disk; the file
// read is the one opened, even if it is replaced on disk meanwhile.
#include <cstddef>
#include <memory>
#include <string>

struct SDL_RWops;

namespace engine::sdl {

class OpenedFile {
public:
    // Null when the file cannot be opened, is empty or is not a regular file.
    static std::unique_ptr<OpenedFile> Open(const std::string& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    std::size_t size() const { return size_; }
    // A read-only stream from the file's start, freed by SDL_RWclose (the
    // file stays open); the file must outlive it. Null when SDL cannot make one.
    SDL_RWops* Stream() const;

private:
    OpenedFile(int fd, std::size_t size) : fd_(fd), size_(size) {}

    int fd_;
    std::size_t size_;
};

}  // namespace engine::sdl
