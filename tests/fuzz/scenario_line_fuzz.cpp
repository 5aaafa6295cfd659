// Any bytes as a scenario script: every line is read or refused with one
// printable line, never a crash, whatever its numbers, nesting or texts.
#include "app/ScenarioScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ScenarioScript script;
    app::ScriptError error;
    if (!app::ScenarioScript::Parse(text, script, error)) {
        for (char c : error.Describe("fuzz.jsonl"))
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();  // the error line stays one line
        return 0;
    }
    app::ScenarioScript::Reader reader = script.Read();
    app::ScenarioStep step{0, app::action::Release{}};
    while (reader.Next(step, error)) {
    }
    if (!error.message.empty()) std::abort();  // checked whole, so a second pass reads it whole
    return 0;
}
