#include "exceptscript/Localization.h"

#include "court/SpinnerManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "exceptscript/Sprites.h"
#include "exceptscript/Strings.h"
#include "exceptscript/Values.h"
#include "presentation/Localization.h"
#include "presentation/MarqueeManager.h"

namespace ExceptScript {

namespace {

const std::vector<std::string> kNoStrings;
const std::vector<std::shared_ptr<const engine::Sprite>> kNoSprites;

}  // namespace

void Localization::Awake() { slot_.RegisterUnique(this); }

void Localization::setLanguage(int l) {
    language = l;
    strings = stringResource ? &stringResource->getLocalizedStrings(language) : nullptr;
    sprites = spriteResource ? &spriteResource->getLocalizedSprites(language) : nullptr;
    resInitDone = true;
    setupLocalizedData();
    localize.Invoke();
}

void Localization::setupLocalizedData() {
    // The marquee and the spinner read the global language's texts; before
    // it has one they have nothing to show.
    const ::Localization* global = ::Localization::Instance();
    if (global && global->IsInitDone()) {
        if (auto* marquee = MarqueeManager::Instance()) marquee->Setup();
        if (auto* spinner = SpinnerManager::Instance()) spinner->localizedSetup();
    }
    for (std::size_t i = 0; i < jpObjects.size(); ++i) {
        if (jpObjects[i]) jpObjects[i]->SetActive(language == Values::LANGUAGE_JP);
        // A shorter English list is a scene fault; the objects it has still switch.
        if (i < usObjects.size() && usObjects[i]) usObjects[i]->SetActive(language == Values::LANGUAGE_EN);
    }
}

void Localization::Regist(std::function<void()> callback) {
    if (callback) localize.Add(std::move(callback));
}

const std::vector<std::string>& Localization::localizedString() const { return strings ? *strings : kNoStrings; }

const std::vector<std::shared_ptr<const engine::Sprite>>& Localization::localizedSprite() const {
    return sprites ? *sprites : kNoSprites;
}

}  // namespace ExceptScript
