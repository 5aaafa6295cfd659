#pragma once
// The headless immediate-mode GUI: buttons are pressed by label from the
// scenario script. Press(label) between frames presses the first button
// drawn with that label in the next frame's OnGUI pass; a press whose pass
// went by without such a button is logged and dropped. Labels draw nothing.
// Main thread only.
#include "engine/ImmediateGui.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

class ScriptedGui : public ImmediateGui {
public:
    explicit ScriptedGui(Engine& engine) : engine_(&engine) {}

    void Press(std::string label);
    bool Button(const Rect& rect, std::string_view label) override;
    void Label(const Rect& rect, std::string_view text) override;

private:
    struct PendingPress {
        std::string label;
        long frame;  // the frame whose pass it belongs to
    };
    // Drops presses whose pass has gone by, logging each.
    void DropStale(long currentFrame);

    Engine* engine_;
    std::vector<PendingPress> pending_;
};

}  // namespace engine
