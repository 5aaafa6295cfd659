/*
 * Resolves template objects to their copies by address; an unmapped null stays null.
 */
#include "engine/CloneMap.h"

namespace engine {

GameObject* CloneMap::Map(GameObject* from) const {
    for (const auto& [original, copy] : objects_)
        if (original == from) return copy;
    return from;
}

}  // namespace engine
