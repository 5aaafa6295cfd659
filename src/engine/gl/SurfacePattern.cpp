/*
 * Chooses a mesh's surface from the first rule that matches: the material's explicit number, its
 * unlit shader, then the object's tag and name.
 */
#include "engine/gl/SurfacePattern.h"

#include "engine/GameObject.h"
#include "engine/Material.h"

#include <string_view>

namespace engine::gl {

SurfacePattern ResolvePattern(const GameObject& o, const Material& m) {
    if (m.HasProperty("_Texture")) {
        // The cast truncates, so 2.9 picks 2. A number outside the enum falls through to the rules
        // below.
        const int v = static_cast<int>(m.GetFloat("_Texture"));
        if (v >= 0 && v <= static_cast<int>(SurfacePattern::Unlit)) return static_cast<SurfacePattern>(v);
    }
    if (m.shader() == "unlit") return SurfacePattern::Unlit;
    const std::string_view name = o.name();
    if (o.CompareTag("Ball") || name.find("Ball") != std::string_view::npos) return SurfacePattern::Ball;
    if (name == "MAIN_GROUND_01") return SurfacePattern::Wood;
    if (name == "Net") return SurfacePattern::Net;
    if (name == "Backboard") return SurfacePattern::Backboard;
    // "Wall" must start the name, whereas "Ball" above may stand anywhere in it.
    if (name.rfind("Wall", 0) == 0 || name == "Stairs_01") return SurfacePattern::GymWall;
    return SurfacePattern::Plain;
}

}  // namespace engine::gl
