/*
 * Creates the localization, save, sound and marquee objects of a scene and links their components
 * to one another. Build runs one helper for each group; a helper creates the objects, adds
 * components, fills their fields and returns the main component, whose address goes into
 * PresentationObjects. Helpers with more than one result also write the extra pointers into that
 * struct themselves. The links are set only after a component has been added, so they are complete
 * only when Build returns, before the caller wakes the scene.
 */
#include "scenes/PresentationSetup.h"

#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "presentation/GameSaveManager.h"
#include "presentation/Localization.h"
#include "presentation/Marquee.h"
#include "presentation/MarqueeManager.h"
#include "presentation/SoundLibrary.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteResource.h"
#include "presentation/StringResource.h"
#include "presentation/StringsFile.h"
#include "scenes/UiElements.h"

#include <memory>

namespace scenes {

namespace {

// The marquee has a row of its own across the screen, under the HUD's top
// band and above the backboard (CourtHud places the row for the screen's shape). Its text is laid out wider than
// any announcement, so it scrolls as one line instead of wrapping.
constexpr float kMarqueeHeight = 64.0f;
// Distance down from the canvas's top edge; BuildMarquee negates it, because y grows upwards from
// the anchor.
constexpr float kMarqueeFromTop = 372.0f;
constexpr float kMarqueeTextWidth = 2600.0f;
constexpr int kMarqueeFontSize = 46;
constexpr engine::Color kMarqueeColor{1.0f, 0.86f, 0.25f, 1.0f};

constexpr engine::Color kVideoButtonColor{0.18f, 0.62f, 0.32f, 1.0f};

// The sprite holds no pixels, only a caption, a colour and a shape to be drawn from. It is handed
// out as const, so holders that share it cannot change it.
std::shared_ptr<const engine::Sprite> VideoButtonSprite(const char* name, const char* caption) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->caption = caption;
    sprite->color = kVideoButtonColor;
    sprite->shape = engine::Sprite::Shape::RoundedPanel;
    return sprite;
}

// Each call makes a new material, so a later change to one court surface leaves the others as they
// were.
std::shared_ptr<engine::Material> CourtMaterial(engine::Color color, float gloss) {
    auto material = std::make_shared<engine::Material>("lit");
    material->SetColor("_Color", color);
    material->SetFloat("_Glossiness", gloss);
    return material;
}

// Fills out.strings and out.sprites besides returning the Localization, since the caller needs all
// three. The two resources are added to the object before the Localization that points to them.
Localization& BuildLocalization(engine::Engine& engine, engine::GameObject* root, PresentationObjects& out) {
    engine::GameObject& object = engine.scene().CreateObject("Localization", root);
    auto& strings = object.AddComponent<StringResource>();
    // Both languages are loaded here, whichever one is in use.
    strings.EN_STRINGS = StringsFile::Load("en", engine.assets(), engine.log());
    strings.JP_STRINGS = StringsFile::Load("ja", engine.assets(), engine.log());
    auto& sprites = object.AddComponent<SpriteResource>();
    // The play sign marks the button that plays a video.
    sprites.EN_SPRITES = {VideoButtonSprite("AskForRewardedVideo_EN", "\xe2\x96\xb6  Watch a video to refill HP")};
    // Keep both lists in the same order: a slot number must mean the same picture in either
    // language, so a new sprite goes into both at the same index.
    sprites.JP_SPRITES = {VideoButtonSprite("AskForRewardedVideo_JP", "\xe2\x96\xb6  動画を見てHPを回復")};
    auto& localization = object.AddComponent<Localization>();
    localization.stringResource = &strings;
    localization.spriteResource = &sprites;
    out.strings = &strings;
    out.sprites = &sprites;
    return localization;
}

// Effects and music get separate sources on child objects, so looping applies to the music alone.
SoundManager& BuildSound(engine::Engine& engine, engine::GameObject* root) {
    engine::GameObject& object = engine.scene().CreateObject("SoundManager", root);
    auto& effects = engine.scene().CreateObject("Effects", &object).AddComponent<engine::AudioSource>();
    auto& music = engine.scene().CreateObject("Music", &object).AddComponent<engine::AudioSource>();
    music.loop = true;
    // Added after its sources, so they are awake when it starts the music.
    auto& sound = object.AddComponent<SoundManager>();
    sound._Audiosource = &effects;
    sound._BGAudioSource = &music;
    sound._BGUIMusic = SoundLibrary::MenuMusic();
    sound._GameplayMusic = SoundLibrary::GameplayMusic();
    sound._BallFickingSound = SoundLibrary::Release();
    sound._DirectScoreSound = SoundLibrary::DirectScore();
    sound._NormalScoreSound = SoundLibrary::NormalScore();
    sound._BoardHittingSound = SoundLibrary::Board();
    sound._RingHittingSound = SoundLibrary::Ring();
    sound._BallBounceSound = SoundLibrary::FloorBounce();
    sound._InappPurchaseSound = SoundLibrary::InappPurchase();
    sound._SessionOverSound = SoundLibrary::SessionOver();
    // Clips are appended in step order, so the clip for step i sits at index i as long as the list
    // starts empty.
    for (int step = 0; step < SoundLibrary::kCountDownSteps; ++step)
        sound._CountDownsound.push_back(SoundLibrary::CountDown(step));
    sound._ButtonClickSound = SoundLibrary::ButtonClick();
    sound._PopUpsSound = SoundLibrary::PopUp();
    sound._goalSound = SoundLibrary::Goal();
    return sound;
}

// Both pairs share the same two colours and differ only in gloss: 0.85 and 0.7 for the reflecting
// court, 0.25 and 0.15 for the normal one. Change a colour here and both looks follow.
GameSaveManager& BuildSaves(engine::Engine& engine, engine::GameObject* root) {
    auto& saves = engine.scene().CreateObject("GameSaveManager", root).AddComponent<GameSaveManager>();
    const engine::Color court{0.78f, 0.52f, 0.30f, 1.0f};
    const engine::Color outside{0.20f, 0.24f, 0.32f, 1.0f};
    saves._RefelctionCourtMaterial = CourtMaterial(court, 0.85f);
    saves._RefelctionCourtOutsideMaterial = CourtMaterial(outside, 0.7f);
    saves._NormalCourtMaterial = CourtMaterial(court, 0.25f);
    saves._NormalCourtOutsideMaterial = CourtMaterial(outside, 0.15f);
    return saves;
}

// Makes two things: a template holding the text and its Marquee, and the strip on the canvas whose
// manager points to that template. The text starts empty; only its size, weight and colour are
// settled here.
MarqueeManager& BuildMarquee(engine::Engine& engine, engine::GameObject& canvas, PresentationObjects& out) {
    engine::Scene& scene = engine.scene();
    engine::GameObject& prefab = scene.CreateTemplate("DoubleRewardMarquee");
    prefab.AddComponent<engine::RectTransform>(engine::Vec2{kMarqueeTextWidth, kMarqueeHeight});
    AddText(prefab, "", kMarqueeFontSize, true).color = kMarqueeColor;
    prefab.AddComponent<Marquee>();

    engine::GameObject& strip = scene.CreateObject("MarqueeManager", &canvas);
    // Anchored to the middle of the top edge, so the offset below is measured from the top
    // whatever the canvas height.
    auto& rect = strip.AddComponent<engine::RectTransform>(
        engine::Vec2{engine::Canvas::kReferenceWidth, kMarqueeHeight}, engine::Vec2{0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -kMarqueeFromTop});
    auto& manager = strip.AddComponent<MarqueeManager>();
    manager.marqueePrefab = &prefab;
    out.marqueeTemplate = &prefab;
    return manager;
}

}  // namespace

// Each call creates a complete new set of objects, so a second call on the same scene would
// duplicate them.
PresentationObjects PresentationSetup::Build(engine::Engine& engine, engine::GameObject* root,
                                             engine::GameObject& canvas) {
    PresentationObjects out;
    out.localization = &BuildLocalization(engine, root, out);
    out.saves = &BuildSaves(engine, root);
    out.sound = &BuildSound(engine, root);
    out.marquee = &BuildMarquee(engine, canvas, out);
    return out;
}

}  // namespace scenes
