/*
 * Assembles one root object of services, a message receiver, a panel of widgets and an emulator
 * object, in that order. Build fills the string and picture tables first and points localization
 * at them; BuildPanel then takes its badge pictures from the same tables and stores the widgets it
 * makes in the coin, life and localization components. Nothing here runs per frame: the components
 * wake later, so fields set after AddComponent are in place by then.
 */
#include "scenes/ExceptScriptSetup.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "exceptscript/AdManager.h"
#include "exceptscript/CoinManager.h"
#include "exceptscript/DeveloperPanel.h"
#include "exceptscript/JavaActivity.h"
#include "exceptscript/JavaActivityEmulator.h"
#include "exceptscript/LifeManager.h"
#include "exceptscript/Localization.h"
#include "exceptscript/OrvaneFunctionCaller.h"
#include "exceptscript/Signals.h"
#include "exceptscript/Sprites.h"
#include "exceptscript/Strings.h"
#include "scenes/UiElements.h"

#include <memory>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Canvas units against the 1080x1920 reference: a box on the left, below
// the court's information panel and the marquee strip.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kPanelSize{330, 300};
// Offset from the canvas's top-left corner to the panel's own: with kPanelSize the box spans 30 to
// 360 across and 440 to 740 down.
constexpr Vec2 kPanelPosition{30, -440};
// Rows are placed 70 units apart (110, 40, -30, -100), so a height of 64 leaves a gap of 6.
constexpr Vec2 kRowSize{300, 64};
constexpr int kFontSize = 40;

const Color kPanelColour{0.12f, 0.08f, 0.2f, 1};  // opaque: nothing of the court shows through
const Color kJapanColour{0.8f, 0.1f, 0.2f, 1};
const Color kUsColour{0.15f, 0.3f, 0.75f, 1};

// Fills the sprite before handing it out as const; the table and the badge's Image then share one
// sprite.
std::shared_ptr<const engine::Sprite> Badge(const char* name, const char* caption, Color colour) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->caption = caption;
    sprite->color = colour;
    return sprite;
}

// A badge shown in one language only: its picture and caption.
GameObject& LanguageBadge(engine::Scene& scene, std::string name, GameObject& panel,
                          const std::shared_ptr<const engine::Sprite>& picture) {
    // Both languages' badges get this same place, so they would overlap if shown together.
    GameObject& badge = Element(scene, std::move(name), &panel, kRowSize, {0, -100});
    badge.AddComponent<engine::Image>().sprite = picture;
    return badge;
}

void BuildPanel(engine::Scene& scene, GameObject& canvas, ExceptScript::Localization& localization,
                const ExceptScript::Sprites& sprites) {
    GameObject& panel = AnchoredElement(scene, "ExceptScriptPanel", &canvas, kPanelSize, kTopLeft, kPanelPosition,
                                        kTopLeft);
    Picture(panel, kPanelColour);
    Label(scene, "txExceptScript", panel, kRowSize, {0, 110}, "ExceptScript", kFontSize, true);

    auto& coins = panel.AddComponent<ExceptScript::CoinManager>();
    Label(scene, "CoinIcon", panel, {60, 64}, {-120, 40}, "\xe2\x97\x8f", kFontSize).color = {1, 0.8f, 0.2f, 1};
    coins.txNumCoin = &Label(scene, "ExceptScriptNumCoin", panel, {200, 64}, {20, 40}, "0", kFontSize);

    auto& lives = panel.AddComponent<ExceptScript::LifeManager>();
    Label(scene, "HpIcon", panel, {60, 64}, {-120, -30}, "\xe2\x99\xa5", kFontSize).color = {0.95f, 0.25f, 0.3f, 1};
    lives.txNumLife = &Label(scene, "ExceptScriptNumLife", panel, {80, 64}, {-50, -30}, "0", kFontSize);
    // The text is a child of this element, so switching countdownPanel off hides both.
    GameObject& countdown = Element(scene, "ExceptScriptCountdownPanel", &panel, {140, 64}, {75, -30});
    lives.txCountdown = &Label(scene, "ExceptScriptCountdown", countdown, {140, 64}, {0, 0}, "00:00", kFontSize);
    lives.countdownPanel = &countdown;
    countdown.SetActive(false);

    // front() needs a non-empty list, so Build must fill both sprite tables before it calls
    // BuildPanel.
    localization.jpObjects = {&LanguageBadge(scene, "JpOnlyBadge", panel, sprites.JP_SPRITES.front())};
    localization.usObjects = {&LanguageBadge(scene, "UsOnlyBadge", panel, sprites.EN_SPRITES.front())};

    panel.AddComponent<ExceptScript::DeveloperPanel>();
}

}  // namespace

void ExceptScriptSetup::Build(engine::Engine& engine, const GameSettings& settings, GameObject& canvas) {
    engine::Scene& scene = engine.scene();
    GameObject& root = scene.CreateObject("ExceptScript");
    root.AddComponent<ExceptScript::Signals>();
    root.AddComponent<ExceptScript::JavaActivity>();
    root.AddComponent<ExceptScript::AdManager>();

    auto& strings = root.AddComponent<ExceptScript::Strings>();
    // Both tables keep the same order, so an index means the same text in either language: index 1
    // is "HP" in each.
    strings.EN_STRINGS = {"Coins", "HP", "English"};
    strings.JP_STRINGS = {"\xe3\x82\xb3\xe3\x82\xa4\xe3\x83\xb3", "HP", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"};
    auto& sprites = root.AddComponent<ExceptScript::Sprites>();
    sprites.EN_SPRITES = {Badge("Badge_US", "US English", kUsColour)};
    sprites.JP_SPRITES = {Badge("Badge_JP", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e JP", kJapanColour)};
    auto& localization = root.AddComponent<ExceptScript::Localization>();
    localization.stringResource = &strings;
    localization.spriteResource = &sprites;

    // The object's name is a setting whose default differs from that of the court's receiver, so
    // host messages sent by object name can tell the two apart.
    scene.CreateObject(settings.exceptScriptReceiverName).AddComponent<ExceptScript::OrvaneFunctionCaller>();
    BuildPanel(scene, canvas, localization, sprites);
    // Last: its start-up messages find every component of the framework awake.
    scene.CreateObject("ExceptScriptEmulator").AddComponent<ExceptScript::JavaActivityEmulator>();
}

}  // namespace scenes
