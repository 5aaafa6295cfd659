#pragma once
// Reads the texts of one language from the asset strings/<code>.json: an
// object that maps each StringMapping name to its text. The assets are the
// engine's: the host's bytes or folder, else $SWISH_ASSETS or the build's.
//
// Bad input never fails the game: a missing or unreadable file, a file that
// is not a JSON object, or slots that are absent or not texts are reported in
// one log error line, and the missing slots take the built-in English text.
// The result always holds exactly one text per slot. Called once by the scene
// builder, main thread.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Assets;
class Log;
}

class StringsFile {
public:
    // `code` is the file's base name, "en" or "ja".
    static std::vector<std::string> Load(std::string_view code, const engine::Assets& assets, engine::Log& log);
    // Parses text already read; `source` names it in the log line.
    static std::vector<std::string> Parse(std::string_view json, std::string_view source,
                                          engine::Log& log);
    // The built-in English texts, one per slot.
    static const std::vector<std::string>& Fallback();
    // The slot's name as the files spell it ("NoHpLeft", ...).
    static std::string_view SlotName(int slot);
};
