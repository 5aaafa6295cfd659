/*
 * Turns a strings JSON into a vector indexed by StringMapping value. Load fetches the bytes and
 * hands them to Parse, which starts from a copy of Fallback and overwrites the slots the object
 * supplies. Failures end in a log error and English text, not in an empty or shorter vector.
 */
#include "presentation/StringsFile.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "presentation/StringMapping.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Indexed by slot number, so the order must follow StringMapping; swapping two names here would
// load each text into the other's slot.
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

std::vector<std::string> StringsFile::Load(std::string_view code, const engine::Assets& assets, engine::Log& log) {
    engine::Assets::Bytes bytes;
    std::string where;
    if (!assets.Read("strings/" + std::string(code) + ".json", bytes, where)) {
        log.Error("strings: cannot read " + where + "; using the built-in English texts");
        return Fallback();
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), where, log);
}

std::vector<std::string> StringsFile::Parse(std::string_view json, std::string_view source,
                                            engine::Log& log) {
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // takes the same branch as a top-level array.
    const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        log.Error("strings: " + std::string(source) +
                  " is not a JSON object of texts; using the built-in English texts");
        return Fallback();
    }
    std::vector<std::string> texts = Fallback();
    std::string missing;
    for (int slot = 0; slot < kStringSlotCount; ++slot) {
        const std::string name(kSlotNames[std::size_t(slot)]);
        auto it = doc.find(name);
        // For {"Spin": "Go", "Score": 5}, slot 4 becomes "Go", while Score keeps its English text
        // and is listed as missing because 5 is not a string. An empty string is accepted as a
        // text.
        if (it != doc.end() && it->is_string()) {
            texts[std::size_t(slot)] = it->get<std::string>();
            continue;
        }
        missing += missing.empty() ? name : ", " + name;
    }
    if (!missing.empty())
        log.Error("strings: " + std::string(source) + " lacks " + missing +
                  "; using the built-in English texts for them");
    return texts;
}
