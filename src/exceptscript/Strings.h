#pragma once
// The ExceptScript framework's texts of both languages; filled by the scene
// builder before the first frame and not resized afterwards.
#include "engine/Component.h"

#include <string>
#include <vector>

namespace ExceptScript {

class Strings : public engine::Behaviour<Strings> {
public:
    std::vector<std::string> EN_STRINGS;
    std::vector<std::string> JP_STRINGS;

    // JP_STRINGS for 1 (Values::LANGUAGE_JP), EN_STRINGS for every other value.
    const std::vector<std::string>& getLocalizedStrings(int language) const;
};

}  // namespace ExceptScript
