/*
 * Chooses between the two text arrays, returning a reference to it.
 */
#include "presentation/StringResource.h"

const std::vector<std::string>& StringResource::GetLocalizedStrings(
    Localization::LanguageCode language) const {
    return language == Localization::JP ? JP_STRINGS : EN_STRINGS;
}
