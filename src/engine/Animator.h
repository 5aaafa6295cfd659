#pragma once
// Plays named states, each a clip, on its object. Play(state) starts the
// state from its beginning and emits "anim"; the clip advances on each frame
// tick by the frame time and holds its last values when it ends (unless it loops).
// "Alpha" sets the CanvasGroup alpha of the target, or its Graphic's colour alpha.
// Once a clip that does not loop has ended, the animator is idle and writes
// nothing more, so other code may take over those properties. Tracks whose
// child path names no object are skipped. Copies start idle.
#include "engine/AnimationClip.h"
#include "engine/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animator : public Behaviour<Animator> {
public:
    Animator() = default;
    // A copy takes the states, not the playback (clip_ would point into the original).
    Animator(const Animator& other) : Behaviour(other), states_(other.states_) {}

    // Replaces a state of the same name; keys are sorted by time.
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
    const AnimationClip* clip_ = nullptr;  // into states_; map nodes never move
    float time_ = 0.0f;
    bool finished_ = false;
};

}  // namespace engine
