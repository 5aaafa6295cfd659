/*
 * Wraps a regular file's descriptor and hands out SDL streams that read it by position. Open
 * checks the file and fixes its size; Stream then fills an SDL_RWops with the Stream* callbacks
 * and gives it its own Cursor, holding the descriptor, the size and a read position. pread leaves
 * the descriptor's own offset alone, so several streams over one file do not move each other.
 * Closing a stream frees its Cursor and the SDL_RWops, while the descriptor is closed by
 * ~OpenedFile.
 */
#include "engine/sdl/OpenedFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine::sdl {

namespace {

struct Cursor {
    int fd;
    Sint64 size;
    Sint64 at = 0;
};

Cursor& CursorOf(SDL_RWops* rw) { return *static_cast<Cursor*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL StreamSize(SDL_RWops* rw) { return CursorOf(rw).size; }

Sint64 SDLCALL StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Cursor& c = CursorOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? c.at : c.size;
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad whence");
    if (base + offset < 0) return SDL_SetError("seek before the start of the file");
    // A position past the end is accepted; StreamRead then returns 0 there.
    c.at = base + offset;
    return c.at;
}

size_t SDLCALL StreamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    Cursor& c = CursorOf(rw);
    if (size == 0 || count == 0 || c.at >= c.size) return 0;
    const auto wanted = static_cast<Sint64>(size * count);
    Sint64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(c.fd, static_cast<char*>(out) + got, static_cast<size_t>(wanted - got), c.at + got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    // The position moves by bytes, the result counts whole items: with 10 bytes left, asking for
    // 10 items of 4 moves it by 10 and returns 2.
    c.at += got;
    return static_cast<size_t>(got) / size;
}

size_t SDLCALL StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("the font file is read-only");
    return 0;
}

int SDLCALL StreamClose(SDL_RWops* rw) {
    delete &CursorOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::unique_ptr<OpenedFile> OpenedFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    return std::unique_ptr<OpenedFile>(new OpenedFile(fd, static_cast<std::size_t>(st.st_size)));
}

OpenedFile::~OpenedFile() { ::close(fd_); }

SDL_RWops* OpenedFile::Stream() const {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->hidden.unknown.data1 = new Cursor{fd_, static_cast<Sint64>(size_)};
    return rw;
}

}  // namespace engine::sdl
