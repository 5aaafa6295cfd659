/*
 * Keeps pointers into the active language's resource arrays and answers lookups through them, with
 * shared empty values when an array or slot is missing. SetLanguage updates both pointers and the
 * flag before it runs the callbacks, so a callback already reads the new language.
 */
#include "presentation/Localization.h"

#include "presentation/SpriteResource.h"
#include "presentation/StringResource.h"

namespace {

// The getters return references, so these fallbacks must outlive every call.
const std::vector<std::string> kNoStrings;
const std::vector<std::shared_ptr<const engine::Sprite>> kNoSprites;
const std::string kNoText;

}  // namespace

void Localization::Awake() {
    if (!slot_.RegisterUnique(this)) return;
    isInitDone_ = false;
}

void Localization::SetLanguage(LanguageCode language) {
    language_ = language;
    strings_ = stringResource ? &stringResource->GetLocalizedStrings(language) : nullptr;
    sprites_ = spriteResource ? &spriteResource->GetLocalizedSprites(language_) : nullptr;
    // Set even when a resource is null: lookups then yield empty values, yet the store counts as
    // initialised.
    isInitDone_ = true;
    localize_.Invoke();
}

engine::CallbackList::Id Localization::AddCallback(std::function<void()> callback) {
    return localize_.Add(std::move(callback));
}

void Localization::RemoveCallback(engine::CallbackList::Id id) { localize_.Remove(id); }

const std::vector<std::string>& Localization::Strings() const {
    return strings_ ? *strings_ : kNoStrings;
}

const std::vector<std::shared_ptr<const engine::Sprite>>& Localization::Sprites() const {
    return sprites_ ? *sprites_ : kNoSprites;
}

const std::string& Localization::Text(StringMapping slot) const {
    const auto& strings = Strings();
    // A negative slot would wrap to a huge index and fail the same bounds check.
    const auto i = static_cast<std::size_t>(slot);
    return i < strings.size() ? strings[i] : kNoText;
}

std::shared_ptr<const engine::Sprite> Localization::Picture(SpriteMapping slot) const {
    const auto& sprites = Sprites();
    const auto i = static_cast<std::size_t>(slot);
    return i < sprites.size() ? sprites[i] : nullptr;
}
