#pragma once
// The ALSA library writes its own lines to stderr while SDL opens a device
// on a machine without a sound card ("ALSA lib conf.c:...: Evaluate error",
// "Unknown PCM default"), before the game's one warning that it plays
// silently. While an object of this class lives, the lines the library writes
// on the constructing thread are kept here instead, for the caller to fold
// into its own line; lines of other threads are written as the library
// writes them. The library's handler is set once, the first time.
#include <cstddef>
#include <string>

namespace engine::sdl {

class AlsaLibraryLines {
public:
    AlsaLibraryLines();
    ~AlsaLibraryLines();
    AlsaLibraryLines(const AlsaLibraryLines&) = delete;
    AlsaLibraryLines& operator=(const AlsaLibraryLines&) = delete;

    std::size_t count() const { return count_; }
    // The last line, without the file and function it came from; empty when none.
    const std::string& last() const { return last_; }

    // For the library's handler only.
    void Keep(std::string line);

private:
    std::size_t count_ = 0;
    std::string last_;
    AlsaLibraryLines* outer_;
};

}  // namespace engine::sdl
