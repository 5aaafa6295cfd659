#pragma once
// SDL's "disk" audio driver for one test: an SDL audio device opened while
// this lives writes its mixed stream (the mixer's format: 32-bit float
// mono at kRate, in real time) to a file of the test's own, instead of a
// speaker. Make it before the device opens (SDL reads the driver from the
// environment then) and close the device before it goes: it takes the
// environment back and removes the file. Main thread only.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class DiskAudio {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 1;

    // The file is named from `prefix`, the process and the running test.
    explicit DiskAudio(const std::string& prefix);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Every sample written so far, the channels interleaved.
    std::vector<float> Samples() const { return ReadSamples(file_); }
    // Where the stream is by what the device has written, in sample frames:
    // a sound played now comes in the next block it mixes. Unlike the clock,
    // it holds on a loaded machine, where the device falls behind real time.
    std::size_t Written() const;

    // The samples of a stream the disk driver wrote to `file` (also one
    // written by another process); none when it cannot be read.
    static std::vector<float> ReadSamples(const std::filesystem::path& file);
    // The largest magnitude among `samples`.
    static float Peak(const std::vector<float>& samples);

private:
    std::filesystem::path file_;
};
