#include "engine/Random.h"

#include <algorithm>

namespace engine {

// The mappings are written out rather than taken from <random>'s
// distributions, whose results differ between standard libraries: a seed
// must give the same game on every build.

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (~std::uint64_t{0} / span) * span;
    std::uint64_t x = rng_();
    while (x >= limit) x = rng_();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    constexpr float kSteps = 16777215.0f;
    const float u = static_cast<float>(rng_() >> 40) / kSteps;
    const float v = min + (max - min) * u;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

}  // namespace engine
