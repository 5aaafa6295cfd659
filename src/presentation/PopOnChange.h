#pragma once
// Makes a text pop when it changes: for `duration` seconds after its Text
// shows something new, its object swells to `peak` times its size and
// settles back (a scoreboard counting a goal). Reads the text on every frame
// tick; touches only the object's scale. Main thread.
#include "engine/Component.h"
#include "engine/SiblingComponent.h"
#include "engine/Text.h"

#include <string>

class PopOnChange : public engine::Behaviour<PopOnChange> {
public:
    float peak = 1.3f;
    float duration = 0.3f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::SiblingComponent<engine::Text> text_;
    std::string shown_;
    float age_ = -1.0f;  // seconds since the last change; negative while still
};
