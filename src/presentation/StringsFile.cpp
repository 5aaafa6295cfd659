/*
 * Load reads a language file whole and hands its text to Parse, which overlays the texts it finds
 * on a copy of the built-in English ones. Failures are logged and answered with Fallback, so
 * callers get a full list either way.
 */
#include "presentation/StringsFile.h"

#include "engine/Log.h"
#include "presentation/StringMapping.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Indexed by slot number, so the order must match StringMapping, as must that of the texts in
// Fallback.
constexpr std::array<std::string_view, kStringSlotCount> kSlotNames = {
    "NoHpLeft", "Score",   "BonusPeriod", "BestRecord", "Spin", "Skip",
    "SpinnerDscp", "NewRecord", "Awesome", "Nice",      "NotBad", "Claim",
};

}  // namespace

std::string_view StringsFile::SlotName(int slot) {
    return slot >= 0 && slot < kStringSlotCount ? kSlotNames[std::size_t(slot)] : std::string_view{};
}

const std::vector<std::string>& StringsFile::Fallback() {
    static const std::vector<std::string> texts = {
        "No HP left",
        "Score",
        "Double gems for a limited time!",
        "Best: ",
        "Spin",
        "Skip",
        "Spin the wheel to multiply your gems!",
        "New record!",
        "Awesome!",
        "Nice!",
        "Not bad!",
        "Claim",
    };
    return texts;
}

std::string StringsFile::AssetDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SWISH_ASSETS"); env && *env) return env;
#ifdef SWISH_ASSET_DIR
    return SWISH_ASSET_DIR;
#else
    return "assets";
#endif
}

std::vector<std::string> StringsFile::Load(std::string_view code, engine::Log& log) {
    const std::string path = AssetDir() + "/strings/" + std::string(code) + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Error("strings: cannot read " + path + "; using the built-in English texts");
        return Fallback();
    }
    std::ostringstream content;
    content << in.rdbuf();
    return Parse(content.str(), path, log);
}

std::vector<std::string> StringsFile::Parse(std::string_view json, std::string_view source,
                                            engine::Log& log) {
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so it
    // takes the same branch as a top-level array.
    const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        log.Error("strings: " + std::string(source) +
                  " is not a JSON object of texts; using the built-in English texts");
        return Fallback();
    }
    // Starting from the full English list fixes the size and leaves a usable text in each slot the
    // loop skips.
    std::vector<std::string> texts = Fallback();
    std::string missing;
    for (int slot = 0; slot < kStringSlotCount; ++slot) {
        const std::string name(kSlotNames[std::size_t(slot)]);
        auto it = doc.find(name);
        // An empty string still counts as a text and replaces the English; null or a number counts
        // as missing.
        if (it != doc.end() && it->is_string()) {
            texts[std::size_t(slot)] = it->get<std::string>();
            continue;
        }
        // Builds one list for a single log line, such as "Spin, Claim".
        missing += missing.empty() ? name : ", " + name;
    }
    if (!missing.empty())
        log.Error("strings: " + std::string(source) + " lacks " + missing +
                  "; using the built-in English texts for them");
    return texts;
}
