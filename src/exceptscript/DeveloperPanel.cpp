/*
 * Lays out a state line and rows of buttons from the screen size, draws them over one plate in
 * each GUI pass, and turns a press into a call on a scene singleton. A button is identified by its
 * label alone: the text in kRows is drawn, passed to Press and looked up in kActions, so both
 * tables must spell it the same. Singletons are looked up at each use and no pointer to them is
 * kept.
 */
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

// Fractions of the screen: rows of one or two buttons across the wall,
// below the framework's box and above the ball.
constexpr float kLeft = 0.02f;
constexpr float kWidth = 0.96f;
constexpr float kColumnGap = 0.02f;
constexpr float kTop = 0.60f;  // from the bottom
constexpr float kRowHeight = 0.032f;
constexpr float kRowGap = 0.005f;

// The buttons by row; the long label has a row of its own.
constexpr std::string_view kRows[][2] = {
    {"Earn 5 coins", "Earn 3 coins"},  {"Earn 10 coins (count-up)", ""}, {"Show interstitial", "Use one HP"},
    {"Refill video", "Spinner video"}, {"Lucky dialog", ""},
};

// The result tells only whether the target existed, not whether the operation had an effect: "Use
// one HP" with no HP left still gives true.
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
    // The text is copied only below the maximum, so full HP shows dashes whatever the text object
    // still holds.
    if (lives && lives->getNumLife() < lives->getMaxLives() && lives->txCountdown)
        countdown = lives->txCountdown->text();
    // coinDisplay is the number on show, so during a count-up it trails the total. A missing
    // component reads as 0, or as EN for the language.
    return fmt::format("HP {}/{} {}  coins {}  {}", lives ? lives->getNumLife() : 0, lives ? lives->getMaxLives() : 0,
                       countdown, coins ? coins->coinDisplay : 0,
                       localization && localization->getLanguage() == Values::LANGUAGE_JP ? "JP" : "EN");
}

engine::Rect DeveloperPanel::StateLineRect(float w, float h) {
    const float rowHeight = kRowHeight * h;
    // y is the lower edge, as heights are measured from the bottom: with h = 1000 the line spans
    // 568 to 600.
    return {kLeft * w, kTop * h - rowHeight, kWidth * w, rowHeight};
}

std::vector<DeveloperPanel::Placed> DeveloperPanel::Buttons(float w, float h) {
    std::vector<Placed> out;
    const float rowHeight = kRowHeight * h;
    // Starts at the state line's lower edge and steps down before each row: with h = 1000, from
    // 568 to 531, 494, 457, 420 and 383.
    float bottom = kTop * h - rowHeight;
    // With w = 1000 a half is 470 wide; the second starts at 510 and ends at 980, level with a
    // full-width button.
    const float half = (kWidth - kColumnGap) * 0.5f * w;
    for (const auto& row : kRows) {
        bottom -= (kRowHeight + kRowGap) * h;
        const bool pair = !row[1].empty();
        out.push_back({row[0], {kLeft * w, bottom, pair ? half : kWidth * w, rowHeight}});
        if (pair) out.push_back({row[1], {kLeft * w + half + kColumnGap * w, bottom, half, rowHeight}});
    }
    return out;
}

void DeveloperPanel::OnGUI(engine::ImmediateGui& gui) {
    const auto w = static_cast<float>(ctx().screenWidth());
    const auto h = static_cast<float>(ctx().screenHeight());
    // One plate behind the rows first: nothing of the court shows between them either.
    const auto buttons = Buttons(w, h);
    const engine::Rect line = StateLineRect(w, h);
    // Rows are placed downwards, so the last button has the lowest edge and the plate reaches from
    // there to the state line's top.
    const float bottom = buttons.empty() ? line.y : buttons.back().rect.y;
    gui.Plate({line.x, bottom, line.width, line.y + line.height - bottom});
    gui.Label(line, StateLine());
    for (const Placed& button : buttons)
        if (gui.Button(button.rect, button.label)) Press(button.label);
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
    // The label test comes first, so only the matching action runs. A label without an entry does
    // nothing and logs nothing.
    for (const Entry& entry : kActions)
        if (entry.label == label && !entry.act())
            ctx().log().Error(fmt::format("ExceptScript panel: \"{}\" has nothing to act on", label));
}

}  // namespace ExceptScript
