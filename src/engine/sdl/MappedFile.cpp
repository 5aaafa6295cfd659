/*
 * Opens, measures and maps a file, then hands the mapping to an object that unmaps it when
 * destroyed, so pointers from data() die with that object.
 */
#include "engine/sdl/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::sdl {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* p = MAP_FAILED;
    // mmap rejects a length of zero, so an empty file leaves p at MAP_FAILED, like a failed fstat.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (p == MAP_FAILED) return nullptr;
    const auto size = static_cast<std::size_t>(st.st_size);
    ::madvise(p, size, MADV_WILLNEED);
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const unsigned char*>(p), size));
}

MappedFile::~MappedFile() { ::munmap(const_cast<unsigned char*>(data_), size_); }

}  // namespace engine::sdl
