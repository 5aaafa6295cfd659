#pragma once
// One environment of the catalogue, filled in the scene; no operation reads it.
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

struct gcEnvironmentHandling {
    std::string _EnvironmentName;
    bool _isAvailable = false;
    bool _isSelected = false;
    engine::GameObject* _Environment = nullptr;
    engine::GameObject* _EnvironmentPrefab = nullptr;
    std::int32_t _EnvironmentValue = 0;
};
