/*
 * Swaps in a new text and traces it, unless it equals the current one, constructor text included.
 */
#include "engine/Text.h"

#include "engine/Engine.h"

#include <nlohmann/json.hpp>

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Trace& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("text", {{"object", gameObject().name()}, {"text", text_}});
}

}  // namespace engine
