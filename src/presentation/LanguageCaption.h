#pragma once
// A text in the two languages the game speaks, for captions the string
// slots do not hold: its object's Text shows `japanese` while Japanese is
// the active language and `english` otherwise, filled in Start and on every
// language change after it (a copy from a template registers on its own).
// Main thread.
#include "engine/CallbackList.h"
#include "engine/Component.h"

#include <string>

class LanguageCaption : public engine::Behaviour<LanguageCaption> {
public:
    std::string english;
    std::string japanese;

    LanguageCaption() = default;
    LanguageCaption(const LanguageCaption& other)
        : engine::Behaviour<LanguageCaption>(other), english(other.english), japanese(other.japanese) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Fill();

    engine::CallbackList::Id callback_ = 0;
};
