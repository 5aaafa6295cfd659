/*
 * Picks the text list for a language and returns it by reference, uncopied.
 */
#include "exceptscript/Strings.h"

#include "exceptscript/Values.h"

namespace ExceptScript {

const std::vector<std::string>& Strings::getLocalizedStrings(int language) const {
    return language == Values::LANGUAGE_JP ? JP_STRINGS : EN_STRINGS;
}

}  // namespace ExceptScript
