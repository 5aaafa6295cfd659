/*
 * Points SDL's audio at a raw file through two process-wide environment variables and reads that
 * file back as floats, so a test can measure what was played.
 */
#include "window/DiskAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

// Must be built inside a running test, because current_test_info() is null outside one.
DiskAudio::DiskAudio(const std::string& prefix)
    : file_(std::filesystem::path(::testing::TempDir()) /
            (prefix + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
}

DiskAudio::~DiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

std::vector<float> DiskAudio::ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops a sample only partly written: 10 bytes give 2 floats.
    std::vector<float> samples(raw.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
}

float DiskAudio::Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

std::size_t DiskAudio::Written() const {
    // With an error code, a file that does not exist yet counts as 0 frames instead of throwing.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file_, ec);
    return ec ? 0 : static_cast<std::size_t>(bytes / (sizeof(float) * kChannels));
}
