/*
 * Keeps floats, colours and texture offsets in three separate maps, so one name can hold a value
 * of each type at once. Setters overwrite, and reading an absent name stores nothing.
 */
#include "engine/Material.h"

namespace engine {

namespace {

template <class Map, class V>
void Put(Map& map, std::string_view name, V v) {
    // The maps' transparent comparison looks up a string_view directly; a std::string key is built
    // only on first insertion.
    const auto it = map.find(name);
    if (it == map.end()) map.emplace(std::string(name), v);
    else it->second = v;
}

template <class Map, class V>
V Get(const Map& map, std::string_view name, V def) {
    const auto it = map.find(name);
    return it == map.end() ? def : it->second;
}

}  // namespace

void Material::SetFloat(std::string_view name, float v) { Put(floats_, name, v); }
float Material::GetFloat(std::string_view name, float def) const { return Get(floats_, name, def); }
void Material::SetColor(std::string_view name, Color c) { Put(colors_, name, c); }
Color Material::GetColor(std::string_view name, Color def) const { return Get(colors_, name, def); }
void Material::SetTextureOffset(std::string_view name, Vec2 offset) { Put(offsets_, name, offset); }
Vec2 Material::GetTextureOffset(std::string_view name) const { return Get(offsets_, name, Vec2(0, 0)); }

// True once any setter has used the name; a default handed out by a getter does not count.
bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end() ||
           offsets_.find(name) != offsets_.end();
}

}  // namespace engine
