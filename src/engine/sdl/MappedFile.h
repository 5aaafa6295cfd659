#pragma once
// A file's bytes mapped read-only into memory. Only the pages something
// reads become resident, and they are the page cache's own (shared with
// every other process that maps the file), so a large font a run draws a
// few characters of costs those characters' pages, not the whole file.
// The kernel is asked to read the whole file ahead when it is mapped, so
// a page touched later comes from memory rather than from the disk.
#include <cstddef>
#include <memory>
#include <string>

namespace engine::sdl {

class MappedFile {
public:
    // Null when the file cannot be opened or mapped, or is empty.
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    const unsigned char* data_;
    std::size_t size_;
};

}  // namespace engine::sdl
