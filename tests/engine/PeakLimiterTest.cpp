// The limiter after the mix: quiet sums pass untouched, loud ones stay under
// the ceiling, and the gain comes back once the loud part has passed.
#include "engine/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::PeakLimiter;

// Interleaved stereo: each frame adds two samples, the second being the first negated, so both
// signs reach the limiter.
std::vector<float> Sine(float amplitude, std::size_t frames) {
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(0.07f * static_cast<float>(i));
        out.push_back(v);
        out.push_back(-v);
    }
    return out;
}

// Here from counts samples, not frames.
float Peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(PeakLimiterTest, KeepsEverySumUnderTheCeilingAndLeavesQuietOnesAlone) {
    struct Case { float amplitude; float expectedPeak; };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.94f, 0.94f}, Case{1.1f, PeakLimiter::kCeiling},
                          Case{6.0f, PeakLimiter::kCeiling}}) {
        PeakLimiter limiter;
        auto s = Sine(c.amplitude, 4410);
        // Works in place and takes a frame count, hence half the vector's size.
        limiter.Process(s.data(), s.size() / 2, 2);
        // The two-sided check also catches too much reduction; the next one holds the ceiling
        // itself to a tighter margin.
        EXPECT_NEAR(Peak(s), c.expectedPeak, 1e-3f) << c.amplitude;
        EXPECT_LE(Peak(s), PeakLimiter::kCeiling + 1e-6f) << c.amplitude;
    }
}

TEST(PeakLimiterTest, TheGainRecoversAfterALoudPassage) {
    PeakLimiter limiter(44100, 0.15f);
    auto loud = Sine(3.0f, 4410);
    limiter.Process(loud.data(), loud.size() / 2, 2);
    EXPECT_LT(limiter.gain(), 0.5f);
    auto quiet = Sine(0.5f, 44100);  // a second later
    limiter.Process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_GT(limiter.gain(), 0.99f);
    // Measures the second half alone, because the gain is still climbing at the start of the quiet
    // part.
    EXPECT_NEAR(Peak(quiet, quiet.size() / 2), 0.5f, 0.01f);
}

TEST(PeakLimiterTest, NonFiniteSamplesBecomeSilence) {
    PeakLimiter limiter;
    // The first frame is bad in both channels and the second is normal. If a NaN or infinity got
    // into the gain, it would spoil the good samples too, so the gain has to stay at 1.
    std::vector<float> s{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.3f, 0.3f};
    limiter.Process(s.data(), 2, 2);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 0.0f);
    EXPECT_FLOAT_EQ(s[2], 0.3f);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

}  // namespace
