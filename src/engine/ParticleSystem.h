#pragma once
// A simple particle effect (goal burst, fire). Simulated on the CPU in its
// frame tick with its own random source, so effects never disturb the game's
// seeded draws. Bursts on Awake when playOnAwake. Where the renderer shows
// nothing (headless runs) no particle is made: a burst plays out at once and
// a stream stays playing with none, and nothing the game reads changes.
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    struct Particle { Vec3 position, velocity; float age, life, size; };

    bool playOnAwake = true;
    bool loop = false;
    int burstCount = 40;       // particles at start
    float ratePerSecond = 0;   // continuous emission while playing
    float lifetime = 1.0f;
    float speed = 3.0f;
    float size = 0.08f;
    Vec3 gravity{0, -4.0f, 0};
    Color startColor{1, 0.8f, 0.2f, 1};
    Color endColor{1, 0.2f, 0.0f, 0};

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;
    std::uint32_t rng_ = 12345;
};

}  // namespace engine
