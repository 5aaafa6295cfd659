#pragma once
// The texts of both languages, one per StringMapping slot. The scene builder
// fills the arrays (from the strings files, see StringsFile) before the first
// frame; Localization holds references to them, so they are not resized
// afterwards.
#include "engine/Component.h"
#include "presentation/Localization.h"

#include <string>
#include <vector>

class StringResource : public engine::Behaviour<StringResource> {
public:
    std::vector<std::string> EN_STRINGS;
    std::vector<std::string> JP_STRINGS;

    // JP_STRINGS for JP, EN_STRINGS for every other language, ZH included.
    const std::vector<std::string>& GetLocalizedStrings(Localization::LanguageCode language) const;
};
