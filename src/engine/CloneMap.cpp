#include "engine/CloneMap.h"

namespace engine {

GameObject* CloneMap::Map(GameObject* from) const {
    auto it = objects_.find(from);
    return it == objects_.end() ? from : it->second;
}

}  // namespace engine
