#pragma once
// The ExceptScript framework's language switch (scene-wide singleton).
// setLanguage (and the framework's setCountry) picks this framework's string
// and sprite arrays, refreshes the court's double-reward marquee and bonus
// spinner captions, which take the texts of the global ::Localization and so
// follow the court's language, not this one; then shows exactly the
// Japanese-only objects (language 1) or the English-only objects (language
// 0), paired by index, and runs the `localize` callbacks in order.
//
// While the global ::Localization has no language yet, the marquee and the
// spinner captions are left as they are. Main thread only.
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/SingletonSlot.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ExceptScript {

class Strings;
class Sprites;

class Localization : public engine::Behaviour<Localization> {
public:
    static Localization* Instance() { return slot_.get(); }

    // Set in the scene; the resources and objects outlive this component.
    Strings* stringResource = nullptr;
    Sprites* spriteResource = nullptr;
    std::vector<engine::GameObject*> jpObjects;
    std::vector<engine::GameObject*> usObjects;  // paired by index, at least as long

    void setLanguage(int l);
    int getLanguage() const { return language; }
    void setupLocalizedData();
    void Regist(std::function<void()> callback);

    const std::vector<std::string>& localizedString() const;
    const std::vector<std::shared_ptr<const engine::Sprite>>& localizedSprite() const;
    bool isInitDone() const { return resInitDone; }

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<Localization> slot_;

    int language = 0;
    bool resInitDone = false;
    const std::vector<std::string>* strings = nullptr;
    const std::vector<std::shared_ptr<const engine::Sprite>>* sprites = nullptr;
    engine::CallbackList localize;
};

}  // namespace ExceptScript
