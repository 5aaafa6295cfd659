#pragma once
// Keeps a mixed stream under a ceiling, so no sum of sounds clips: a frame
// whose loudest sample would pass the ceiling at the current gain lowers the
// gain at once to what that sample needs, and the gain then recovers towards
// 1 with the release time. While the mix stays under the ceiling at gain 1 it
// passes unchanged. Non-finite samples become silence. One stream per
// limiter; called from the audio thread only.
#include <cstddef>

namespace engine {

class PeakLimiter {
public:
    static constexpr float kCeiling = 0.95f;

    explicit PeakLimiter(int sampleRate = 44100, float releaseSeconds = 0.15f, float ceiling = kCeiling);

    // `frames` frames of `channels` interleaved samples, in place.
    void Process(float* samples, std::size_t frames, int channels);
    float gain() const { return gain_; }

private:
    float ceiling_;
    float recovery_;  // the share of the way back to 1 the gain goes per frame
    float gain_ = 1.0f;
};

}  // namespace engine
