#pragma once
// Binds the Text on its object to one string slot, filled as LocalizedBinder
// says.
#include "presentation/LocalizedBinder.h"
#include "presentation/StringMapping.h"

class TextToBeLocalized : public LocalizedBinder<TextToBeLocalized, StringMapping> {
public:
    TextToBeLocalized() : LocalizedBinder(StringMapping::NoHpLeft) {}

private:
    friend LocalizedBinder;
    void Localize();
};
