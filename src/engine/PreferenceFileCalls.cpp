/*
 * Forwards each virtual call to its POSIX namesake, adding no retry or logging, so errno reaches
 * the writer untouched.
 */
#include "engine/PreferenceFileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// `mode` counts only when `flags` creates a file, so SyncFolder passes 0.
int PreferenceFileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
// May write fewer bytes than asked; WriteAll loops over the rest.
ssize_t PreferenceFileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int PreferenceFileCalls::Fsync(int fd) { return ::fsync(fd); }
int PreferenceFileCalls::Close(int fd) { return ::close(fd); }
int PreferenceFileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int PreferenceFileCalls::Unlink(const char* path) { return ::unlink(path); }
int PreferenceFileCalls::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

PreferenceFileCalls& PreferenceFileCalls::System() {
    // Built on the first call, once even if threads race.
    static PreferenceFileCalls calls;
    return calls;
}

}  // namespace engine
