#pragma once
// Named material properties read by the renderer: floats, colours and
// texture offsets. Absent names read as the given default.
#include "engine/Math.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    explicit Material(std::string shader = "lit") : shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float def = 0.0f) const;
    void SetColor(std::string_view name, Color c);
    Color GetColor(std::string_view name, Color def = {1, 1, 1, 1}) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Conventional names: "_Color" (base colour), "_MainTex" (texture offset),
    // "_Glossiness", "_Emission"; "_Texture" as a float selects a procedural
    // pattern (see docs/rendering.md).

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vec2, std::less<>> offsets_;
};

}  // namespace engine
