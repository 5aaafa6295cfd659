#pragma once
// Fades an effect object out through "_TintColor" of its renderer's own copy
// of the material (taken before its first frame, so objects sharing the
// template's material are untouched) and destroys it once the alpha is below
// 0.03. Each change emits "material". ShurikenParticle objects never fade.
// Main thread only.
#include "engine/Component.h"

#include <cstdint>

class PartcleObJectDestroy : public engine::Behaviour<PartcleObJectDestroy> {
public:
    enum class ParticleTypes : std::int32_t { NormalParticle = 0, ShurikenParticle = 1 };

    ParticleTypes particletypes = ParticleTypes::NormalParticle;

protected:
    void Start() override;
    void Update() override;
};
