#pragma once
// A small keyframed clip: tracks of one property of the animated object or
// of a descendant (by child path), with linear interpolation between keys.
// "Active" tracks step (a value >= 0.5 means active).
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time;
    float value;
};

struct AnimationTrack {
    enum class Property { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, Alpha, Active } property;
    std::string path;  // "" = the animated object; else a child path for GameObject::Find
    std::vector<Keyframe> keys;
};

struct AnimationClip {
    float length = 0.0f;  // seconds; the last key's time if 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

}  // namespace engine
