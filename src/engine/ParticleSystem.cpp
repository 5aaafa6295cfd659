#include "engine/ParticleSystem.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Guards a mistyped count from reserving memory for millions of particles.
constexpr int kMaxParticles = 4096;

// xorshift32: small, fast, and separate from the game's seeded Random.
float Next01(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleSystem::Awake() {
    if (rng_ == 0) rng_ = 12345;  // xorshift never leaves 0
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int n) {
    if (!ctx().drawsScene()) return;
    n = std::clamp(n, 0, kMaxParticles - static_cast<int>(particles_.size()));
    const Vec3 origin = transform().position();
    // One allocation for a whole burst, and growth by doubling for a stream.
    const std::size_t needed = particles_.size() + static_cast<std::size_t>(n);
    if (needed > particles_.capacity()) particles_.reserve(std::max(needed, 2 * particles_.capacity()));
    for (int i = 0; i < n; ++i) {
        // A uniform direction on the sphere, at 50-100 % of the speed.
        const float z = Next01(rng_) * 2.0f - 1.0f;
        const float a = Next01(rng_) * 2.0f * kPi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
        const float s = speed * (0.5f + 0.5f * Next01(rng_));
        const float life = lifetime * (0.75f + 0.25f * Next01(rng_));
        particles_.push_back({origin, dir * s, 0.0f, life, size});
    }
}

void ParticleSystem::Update() {
    const float dt = ctx().time().deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    if (ratePerSecond > 0.0f) {
        emitDebt_ += ratePerSecond * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    } else if (particles_.empty()) {
        // A burst effect: loop bursts again, otherwise it has played out.
        if (loop) Emit(burstCount);
        else playing_ = false;
    }
}

}  // namespace engine
