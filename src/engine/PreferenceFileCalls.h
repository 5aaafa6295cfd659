#pragma once
// The file-system calls the preference writer makes, one virtual each, so that
// a test can stand between the writer and the disk: record every call and
// replay a power cut after any of them, keeping only what the calls had made
// durable (a file's bytes once it was fsynced, a folder's names once the
// folder was). System() passes each call to the kernel as it is; a subclass
// overrides what it watches and calls the base to do the work.
//
// The calls keep POSIX's shape (-1 and errno on failure). They run on the
// writer thread (or, without one, in the caller's frame); an instance handed
// to a writer must outlive it.
#include <cstddef>
#include <sys/types.h>

namespace engine {

class PreferenceFileCalls {
public:
    virtual ~PreferenceFileCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    // On a file, its bytes; on a folder opened with O_DIRECTORY, its names.
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, mode_t mode);

    // The kernel's calls, shared by every writer that is given no other.
    static PreferenceFileCalls& System();
};

}  // namespace engine
