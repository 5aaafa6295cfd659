/*
 * Takes the loudest channel of each frame, settles one gain from it and scales all channels alike,
 * which keeps their balance.
 */
#include "engine/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate, float releaseSeconds, float ceiling)
    : ceiling_(ceiling),
      recovery_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * float(std::max(sampleRate, 1))))) {}

void PeakLimiter::Process(float* samples, std::size_t frames, int channels) {
    if (channels <= 0) return;
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<std::size_t>(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        gain_ += (1.0f - gain_) * recovery_;
        // Tested after the recovery step, so the raised gain cannot push this frame over: with
        // ceiling 0.95, a peak of 1.9 gives 0.5.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
}

}  // namespace engine
