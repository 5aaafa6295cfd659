#pragma once
// The language store. The host bridge calls SetLanguage when setCountry
// arrives; SetLanguage points Strings and Sprites at the chosen arrays of the
// scene's resources and runs every registered callback, in registration
// order, on every call. Nothing returns it to the not-initialised state.
//
// Scene-wide singleton: the first Localization registers in Awake; a second
// one destroys its own object and changes nothing. The callback list exists
// from construction on, so binders may register before any language is set.
// Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"
#include "engine/Sprite.h"
#include "presentation/SpriteMapping.h"
#include "presentation/StringMapping.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StringResource;
class SpriteResource;

class Localization : public engine::Behaviour<Localization> {
public:
    enum LanguageCode : std::int32_t { JP = 0, EN = 1, ZH = 2 };

    // Set by the scene builder; the resources outlive this component.
    StringResource* stringResource = nullptr;
    SpriteResource* spriteResource = nullptr;

    static Localization* Instance() { return slot_.get(); }

    void SetLanguage(LanguageCode language);

    // Appends to the callback list. The id removes it again: a component
    // that registers a callback capturing itself removes it in OnDestroy, so a
    // later language change never reaches a destroyed object.
    engine::CallbackList::Id AddCallback(std::function<void()> callback);
    void RemoveCallback(engine::CallbackList::Id id);

    // The active language's arrays (the resource's own, not copies); empty
    // until the first SetLanguage.
    const std::vector<std::string>& Strings() const;
    const std::vector<std::shared_ptr<const engine::Sprite>>& Sprites() const;
    // The text of one slot, or an empty text while no language is set or when
    // the array lacks the slot. Prefer this to indexing Strings().
    const std::string& Text(StringMapping slot) const;
    // The picture of one slot, or null likewise.
    std::shared_ptr<const engine::Sprite> Picture(SpriteMapping slot) const;

    bool IsInitDone() const { return isInitDone_; }
    LanguageCode Language() const { return language_; }

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<Localization> slot_;

    const std::vector<std::string>* strings_ = nullptr;
    const std::vector<std::shared_ptr<const engine::Sprite>>* sprites_ = nullptr;
    bool isInitDone_ = false;
    LanguageCode language_ = JP;
    engine::CallbackList localize_;
};
