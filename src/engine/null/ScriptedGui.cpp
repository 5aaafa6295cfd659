/*
 * Answers button queries from a queue of scripted presses, matched by label and frame number.
 */
#include "engine/null/ScriptedGui.h"

#include "engine/Engine.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

void ScriptedGui::Press(std::string label) {
    const long frame = engine_->time().frameCount;
    // The current frame counts as over here: at frame 7 this drops presses meant for 7, and the
    // new one waits for 8.
    DropStale(frame + 1);
    pending_.push_back({std::move(label), frame + 1});
}

void ScriptedGui::DropStale(long currentFrame) {
    std::erase_if(pending_, [&](const PendingPress& p) {
        if (p.frame >= currentFrame) return false;
        engine_->log().Error(fmt::format("imgui: no button \"{}\" in the pass", p.label));
        return true;
    });
}

bool ScriptedGui::Button(const Rect&, std::string_view label) {
    if (pending_.empty()) return false;
    const long frame = engine_->time().frameCount;
    DropStale(frame);
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const PendingPress& p) { return p.frame == frame && p.label == label; });
    if (it == pending_.end()) return false;
    // Erased on use, so a second button with the same label needs a press of its own.
    pending_.erase(it);
    return true;
}

void ScriptedGui::Label(const Rect&, std::string_view) {}

}  // namespace engine
