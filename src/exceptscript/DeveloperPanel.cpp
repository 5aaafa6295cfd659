#include "exceptscript/DeveloperPanel.h"

#include "engine/Engine.h"
#include "engine/ImmediateGui.h"
#include "engine/Text.h"
#include "exceptscript/AdManager.h"
#include "exceptscript/CoinManager.h"
#include "exceptscript/JavaActivity.h"
#include "exceptscript/LifeManager.h"
#include "exceptscript/Localization.h"
#include "exceptscript/Values.h"

#include <fmt/format.h>

namespace ExceptScript {

namespace {

// Fractions of the screen: a column on the left, clear of the ball in the middle.
constexpr float kLeft = 0.02f;
constexpr float kWidth = 0.30f;
constexpr float kTop = 0.62f;  // from the bottom
constexpr float kRowHeight = 0.03f;
constexpr float kRowGap = 0.006f;

template <class T, class F>
bool Call(T* target, F&& f) {
    if (!target) return false;
    f(*target);
    return true;
}

}  // namespace

std::string DeveloperPanel::StateLine() const {
    const LifeManager* lives = LifeManager::Instance();
    const CoinManager* coins = CoinManager::Instance();
    const Localization* localization = Localization::Instance();
    std::string countdown = "--:--";
    if (lives && lives->getNumLife() < lives->getMaxLives() && lives->txCountdown)
        countdown = lives->txCountdown->text();
    return fmt::format("HP {}/{} {}  coins {}  {}", lives ? lives->getNumLife() : 0, lives ? lives->getMaxLives() : 0,
                       countdown, coins ? coins->coinDisplay : 0,
                       localization && localization->getLanguage() == Values::LANGUAGE_JP ? "JP" : "EN");
}

void DeveloperPanel::OnGUI(engine::ImmediateGui& gui) {
    const auto w = static_cast<float>(ctx().screenWidth());
    const auto h = static_cast<float>(ctx().screenHeight());
    float top = kTop * h;
    auto row = [&] {
        const engine::Rect rect{kLeft * w, top - kRowHeight * h, kWidth * w, kRowHeight * h};
        top -= (kRowHeight + kRowGap) * h;
        return rect;
    };
    gui.Label(row(), StateLine());
    for (std::string_view label : kLabels)
        if (gui.Button(row(), label)) Press(label);
}

void DeveloperPanel::Press(std::string_view label) {
    // Each action reports whether its component was there to act.
    using Action = bool (*)();
    struct Entry {
        std::string_view label;
        Action act;
    };
    static constexpr Entry kActions[] = {
        {"Earn 5 coins", [] { return Call(CoinManager::Instance(), [](CoinManager& c) { c.askForCoinFromServer(5); }); }},
        {"Earn 3 coins", [] { return Call(CoinManager::Instance(), [](CoinManager& c) { c.askForCoinFromServer(3); }); }},
        {"Earn 10 coins (count-up)",
         [] { return Call(CoinManager::Instance(), [](CoinManager& c) { c.askForCoinWithAnim(10); }); }},
        {"Show interstitial", [] { return Call(AdManager::Instance(), [](AdManager& a) { a.showIntersitial(); }); }},
        {"Use one HP", [] { return Call(LifeManager::Instance(), [](LifeManager& l) { l.useOneLife(); }); }},
        {"Refill video", [] {
             return Call(JavaActivity::Instance(),
                         [](JavaActivity& j) { j.showRewardedVideoWithType(Values::VID_REFILL_HP); });
         }},
        {"Spinner video", [] {
             return Call(JavaActivity::Instance(),
                         [](JavaActivity& j) { j.showRewardedVideoWithType(Values::VID_SPINNER); });
         }},
        {"Lucky dialog", [] { return Call(JavaActivity::Instance(), [](JavaActivity& j) { j.showLuckyDialog(); }); }},
    };
    for (const Entry& entry : kActions)
        if (entry.label == label && !entry.act())
            ctx().log().Error(fmt::format("ExceptScript panel: \"{}\" has nothing to act on", label));
}

}  // namespace ExceptScript
