#pragma once
// Plays named states, each a clip, on its object. Play(state) starts the
// state from its beginning and emits "anim"; the clip advances on each frame
// tick by the frame time and holds its last values when it ends (unless it loops).
// "Alpha" sets the CanvasGroup alpha of the target, or its Graphic's colour alpha.
#include "engine/AnimationClip.h"
#include "engine/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animator : public Behaviour<Animator> {
public:
    void AddState(std::string name, AnimationClip clip);
    // Unknown states are logged and ignored.
    void Play(std::string_view state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    bool HasState(std::string_view state) const;

protected:
    void Update() override;

private:
    void Apply();
    std::map<std::string, AnimationClip, std::less<>> states_;
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace engine
