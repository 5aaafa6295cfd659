#pragma once
// The seeded random source. Every random draw of the game goes through one
// instance, so a seed fixes a whole headless run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : rng_(seed) {}
    void Seed(std::uint64_t seed) { rng_.seed(seed); }
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 rng_;
};

}  // namespace engine
