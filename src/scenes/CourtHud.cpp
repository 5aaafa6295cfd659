#include "scenes/CourtHud.h"

#include "court/GameSystem.h"
#include "court/GoalStreak.h"
#include "court/NewBestBanner.h"
#include "court/ScoreManager.h"
#include "court/ShootResultManager.h"
#include "court/TutorialManager.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/AspectLayout.h"
#include "presentation/LanguageCaption.h"
#include "presentation/OpenEffect.h"
#include "presentation/PopOnChange.h"
#include "presentation/RiseAndFade.h"
#include "presentation/SoundSettings.h"
#include "scenes/UiElements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Layout, in canvas units of the 1080x1920 reference (a landscape screen
// lays the same units out across 1920x1080). The top band holds the HUD in
// rows that never share space: the game-information panel in the top-left
// corner, the counters in the top-right one, the scoreboard and the best
// score in the middle column, and under all of them the marquee's row
// (PresentationSetup), which runs the full width. The floating gem text
// rises from just below that row, above the backboard.
constexpr Vec2 kTopCentre{0.5f, 1.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kScoreSize{360, 180};
constexpr float kScoreY = -170.0f;
constexpr int kScoreFontSize = 150;
constexpr Vec2 kBestScoreSize{360, 64};
constexpr float kBestScoreY = -292.0f;
constexpr int kBestScoreFontSize = 48;
constexpr Vec2 kEntryPanelSize{400, 110};
constexpr float kEntryPanelY = -500.0f;
// The marquee's row, under the top band (its text comes from PresentationSetup).
constexpr float kMarqueeRowY = -372.0f;
// Landscape: the middle column belongs to the hoop, so the scoreboard's
// column moves under the information panel and the marquee to the bottom.
constexpr Vec2 kBottomCentre{0.5f, 0.0f};
constexpr float kSideColumnX = 190.0f;
constexpr float kSideScoreY = -430.0f;
constexpr float kSideBestY = -552.0f;
constexpr Vec2 kSideEntry{230.0f, -660.0f};
constexpr float kBottomRowY = 50.0f;
constexpr Vec2 kInfoPanelSize{320, 300};
constexpr Vec2 kInfoPanelCorner{30, -30};
constexpr Vec2 kBallTypeSize{300, 50};
constexpr float kBallTypeY = 118.0f;
constexpr int kBallTypeFontSize = 36;
constexpr Vec2 kMapBox{280, 220};  // the map graphic fits this box inside the panel
constexpr float kMapBoxY = -30.0f;
constexpr float kMapMargin = 30.0f;
constexpr float kDotSize = 5.0f;
constexpr float kMarkerSize = 16.0f;
constexpr float kFadeTime = 0.3f;

// The shooting distances from the hoop, and how far sideways each line runs:
// balls stand up to about 35 degrees off the straight line, logo shots 11;
// the lines run in 5-degree dots.
constexpr std::array<float, 4> kDistances{6.0f, 8.775f, 12.0f, 14.0f};
constexpr std::array<float, 4> kArcHalfAngle{35.0f, 35.0f, 35.0f, 15.0f};
constexpr float kArcStep = 5.0f;

// The panel's texts and map stand on opaque plates: behind them the camera
// shows the ceiling's lamps and the mirror globe, which white text or a
// see-through map would be lost against.
constexpr Color kMapColour{0.08f, 0.18f, 0.32f, 1};
constexpr Color kPlateColour{0.08f, 0.1f, 0.16f, 1};
constexpr Color kLineColour{0.9f, 0.9f, 0.95f, 0.9f};
constexpr Color kHoopColour{1.0f, 0.55f, 0.1f, 1};
constexpr Color kMarkerColour{0.95f, 0.2f, 0.2f, 1};
constexpr Color kGemColour{0.3f, 0.85f, 1.0f, 1};
constexpr Vec2 kAdderGemSize{64, 64};
constexpr float kAdderGemX = -130.0f;
constexpr float kAdderRiseSpeed = 80.0f;
constexpr Vec2 kNewBestSize{720, 150};
constexpr float kNewBestY = 250.0f;
constexpr Color kNewBestColour{1.0f, 0.78f, 0.15f, 1};
constexpr Color kNewBestInk{0.25f, 0.12f, 0.02f, 1};
constexpr Vec2 kStreakSize{800, 140};
constexpr int kStreakFontSize = 96;
constexpr Color kStreakColour{1.0f, 0.45f, 0.1f, 1};
constexpr Color kFingerColour{1, 1, 1, 1};
constexpr Color kFingerShadowColour{0, 0, 0, 0.4f};
constexpr Vec2 kFingerSize{140, 210};
constexpr Vec2 kFingerShadowOffset{10, -12};
constexpr Vec2 kHandOffset{15, -75};
// Beside the hand, level with the finger, clear of the ball and of the bottom row.
constexpr Vec2 kSwipeCaptionSize{340, 70};
constexpr Vec2 kSwipeCaptionAt{280, 60};
constexpr int kSwipeCaptionFontSize = 46;
// The sound button in the bottom-left corner, clear of the ball's swipe, and
// its two switches standing above it when opened.
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kSoundButtonAt{90, 90};
constexpr float kSoundAboveMarquee = 110.0f;  // landscape: the marquee's row runs along the bottom
constexpr ButtonStyle kSoundButtonStyle{{120, 120}, 64, true};
constexpr Vec2 kSoundPanelSize{340, 250};
constexpr Vec2 kSoundPanelAt{200, 305};
constexpr Vec2 kSoundPanelBeside{340, 120};  // landscape: right of the button
constexpr ButtonStyle kSwitchStyle{{300, 100}, 40, true};
constexpr float kSwitchY = 58.0f;
constexpr Vec2 kSwitchStateSize{110, 60};
constexpr float kSwitchStateX = 80.0f;
constexpr Color kSoundButtonColour{0.08f, 0.1f, 0.16f, 1};

engine::AnimationClip Fade(float from, float to) {
    engine::AnimationClip clip;
    clip.length = kFadeTime;
    clip.tracks.push_back({engine::AnimationTrack::Property::Alpha, "", {{0, from}, {kFadeTime, to}}});
    clip.tracks.push_back({engine::AnimationTrack::Property::ScaleX, "", {{0, to > from ? 0.9f : 1.0f}, {kFadeTime, 1.0f}}});
    clip.tracks.push_back({engine::AnimationTrack::Property::ScaleY, "", {{0, to > from ? 0.9f : 1.0f}, {kFadeTime, 1.0f}}});
    return clip;
}

Vec3 OnLine(Vec3 hoop, float distance, float degrees) {
    const float a = degrees * engine::kPi / 180.0f;
    return hoop + Vec3{std::sin(a), 0, -std::cos(a)} * distance;
}

// The court map: a frame whose local units are the marker's calibration
// (GameSystem::CourtMapPoint), holding the background, the distance lines,
// the hoop and the marker; scaled and shifted so the drawing fills `box`.
GameObject& BuildCourtMap(engine::Scene& scene, GameObject& panel, Vec3 hoop, engine::RectTransform*& marker) {
    Vec2 lo = GameSystem::CourtMapPoint(hoop);
    Vec2 hi = lo;
    for (std::size_t i = 0; i < kDistances.size(); ++i) {
        for (float sign : {-1.0f, 0.0f, 1.0f}) {
            const Vec2 p = GameSystem::CourtMapPoint(OnLine(hoop, kDistances[i], sign * kArcHalfAngle[i]));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    lo -= Vec2{kMapMargin, kMapMargin};
    hi += Vec2{kMapMargin, kMapMargin};
    const Vec2 extent = hi - lo;
    const float scale = std::min(kMapBox.x / extent.x, kMapBox.y / extent.y);
    const Vec2 middle = (lo + hi) * 0.5f;

    GameObject& map = Element(scene, "CourtMap", &panel, {1, 1}, Vec2{0, kMapBoxY} - middle * scale);
    map.transform().SetLocalScale({scale, scale, 1});
    // Dots and markers keep their canvas size whatever the map's scale.
    const float dot = kDotSize / scale;
    const float marked = kMarkerSize / scale;

    GameObject& ground = Element(scene, "CourtMapGround", &map, extent, middle);
    Picture(ground, kMapColour);

    for (std::size_t i = 0; i < kDistances.size(); ++i) {
        int n = 0;
        for (float a = -kArcHalfAngle[i]; a <= kArcHalfAngle[i] + 1e-3f; a += kArcStep, ++n) {
            const Vec2 p = GameSystem::CourtMapPoint(OnLine(hoop, kDistances[i], a));
            GameObject& lineDot =
                Element(scene, "CourtLine" + std::to_string(i) + "_" + std::to_string(n), &map, {dot, dot}, p);
            Picture(lineDot, kLineColour);
        }
    }

    GameObject& hoopDot = Element(scene, "CourtMapHoop", &map, {marked, marked}, GameSystem::CourtMapPoint(hoop));
    Picture(hoopDot, kHoopColour);

    GameObject& pos = Element(scene, "CurPos", &map, {marked, marked},
                              GameSystem::CourtMapPoint(OnLine(hoop, kDistances[0], 0)));
    Picture(pos, kMarkerColour);
    marker = pos.GetComponent<engine::RectTransform>();
    return map;
}

std::shared_ptr<const engine::Sprite> GemSprite() {
    static const auto sprite = ShapeSprite("Gem", engine::Sprite::Shape::Gem);
    return sprite;
}

// The "New best!" banner over the court, shown by NewBestBanner when a run
// ends above the best score.
void BuildNewBest(engine::Scene& scene, GameObject& canvas) {
    GameObject& layer = Element(scene, "NewBestLayer", &canvas, {0, 0});
    GameObject& banner = Element(scene, "NewBest", &layer, kNewBestSize, {0, kNewBestY});
    Picture(banner, kNewBestColour).sprite = ShapeSprite("Banner", engine::Sprite::Shape::RoundedPanel);
    auto& animator = banner.AddComponent<engine::Animator>();
    engine::AnimationClip pop;
    pop.length = 0.3f;
    for (auto axis : {engine::AnimationTrack::Property::ScaleX, engine::AnimationTrack::Property::ScaleY})
        pop.tracks.push_back({axis, "", {{0.0f, 0.6f}, {0.18f, 1.1f}, {0.3f, 1.0f}}});
    animator.AddState(OpenEffect::kOpenState, pop);
    banner.AddComponent<OpenEffect>().playSound = false;  // the banner has a sound of its own
    engine::Text& text = Label(scene, "txNewBest", banner, kNewBestSize, {0, 0}, "", 84, true);
    text.color = kNewBestInk;
    auto& language = text.gameObject().AddComponent<LanguageCaption>();
    language.english = "New best!";
    language.japanese = "ベスト更新！";
    layer.AddComponent<NewBestBanner>().banner = &banner;
}

// The streak's call-out, where the "New best!" banner stands (the one comes
// with a goal, the other with a miss, never both at once).
void BuildStreak(engine::Scene& scene, GameObject& canvas) {
    GameObject& layer = Element(scene, "StreakLayer", &canvas, {0, 0});
    engine::Text& text = Label(scene, "txStreak", layer, kStreakSize, {0, kNewBestY}, "", kStreakFontSize, true);
    text.color = kStreakColour;
    text.shrinkToFit = true;
    text.gameObject().AddComponent<PopOnChange>().peak = 1.25f;
    layer.AddComponent<GoalStreak>().txCallout = &text;
}

// The sound button and its panel of two switches (music, effects), each
// showing its state; SoundSettings keeps them in step with SoundManager.
GameObject& BuildSoundButton(engine::Scene& scene, GameObject& canvas, GameObject*& panelOut) {
    GameObject& root = AnchoredElement(scene, "SoundSettings", &canvas, {0, 0}, kBottomLeft, {0, 0});
    auto& settings = root.AddComponent<SoundSettings>();
    PressButton(scene, "btSound", root, kSoundButtonStyle, kSoundButtonAt, kSoundButtonColour, "\u266A",
                [&settings] { settings.TogglePanel(); });
    GameObject& panel = Element(scene, "SoundPanel", &root, kSoundPanelSize, kSoundPanelAt);
    Picture(panel, kSoundButtonColour).sprite = ShapeSprite("SoundPanel", engine::Sprite::Shape::RoundedPanel);
    settings.panel = &panel;
    panelOut = &panel;
    struct Switch {
        const char* name;
        const char* english;
        const char* japanese;
        float y;
        engine::Image** image;
        engine::Text** state;
        void (SoundSettings::*toggle)();
    };
    const Switch switches[] = {
        {"btMusicSwitch", "Music", "音楽", kSwitchY, &settings.musicSwitch, &settings.txMusicState,
         &SoundSettings::ToggleMusic},
        {"btEffectsSwitch", "Effects", "効果音", -kSwitchY, &settings.effectsSwitch, &settings.txEffectsState,
         &SoundSettings::ToggleEffects},
    };
    for (const Switch& sw : switches) {
        auto parts = PressButton(scene, sw.name, panel, kSwitchStyle, {0, sw.y}, SoundSettings::kOnColour, "",
                                 [&settings, toggle = sw.toggle] { (settings.*toggle)(); });
        *sw.image = parts.button.GetComponent<engine::Image>();
        // The caption on the left, the state on the right.
        auto* captionRect = parts.caption.GetComponent<engine::RectTransform>();
        captionRect->size = {kSwitchStyle.size.x - kSwitchStateSize.x, kSwitchStyle.size.y};
        parts.caption.transform().SetLocalPosition({-kSwitchStateSize.x * 0.5f, 0, 0});
        auto& language = parts.caption.gameObject().AddComponent<LanguageCaption>();
        language.english = sw.english;
        language.japanese = sw.japanese;
        *sw.state = &Label(scene, std::string(sw.name) + "State", parts.button, kSwitchStateSize,
                           {kSwitchStateX, 0}, "ON", kSwitchStyle.fontSize, true);
    }
    return root;
}

}  // namespace

CourtHud::Elements CourtHud::Build(engine::Scene& scene, GameObject& canvas, Vec3 hoopPosition) {
    Elements hud;

    GameObject& board = AnchoredElement(scene, "txScoreOnBoard", &canvas, kScoreSize, kTopCentre, {0, kScoreY});
    hud.txScoreOnBoard = &AddText(board, ScoreManager::FormatScore(0), kScoreFontSize, true);
    hud.txScoreOnBoard->shrinkToFit = true;  // "MISS" stays inside the box
    board.AddComponent<PopOnChange>().peak = 1.15f;  // popped, "MISS" still clears the HP panel

    GameObject& best =
        AnchoredElement(scene, "txBestScore", &canvas, kBestScoreSize, kTopCentre, {0, kBestScoreY});
    hud.txBestScore = &AddText(best, "0", kBestScoreFontSize);

    hud.entryPanelTransform =
        &AnchoredElement(scene, "EntryPanel", &canvas, kEntryPanelSize, kTopCentre, {0, kEntryPanelY});

    GameObject& adder = scene.CreateTemplate("txAdder");
    adder.AddComponent<engine::RectTransform>(kEntryPanelSize);
    AddText(adder, "+0", 84, true).color = {1.0f, 0.85f, 0.2f, 1};
    adder.AddComponent<engine::CanvasGroup>();
    auto& rise = adder.AddComponent<RiseAndFade>();
    rise.lifetime = ShootResultManager::kAdderLifetime;
    rise.speed = kAdderRiseSpeed;  // ends just under the marquee's row
    Picture(Element(scene, "AdderGem", &adder, kAdderGemSize, {kAdderGemX, 0}), kGemColour).sprite = GemSprite();
    hud.txAdderPrefab = &adder;

    GameObject& info =
        AnchoredElement(scene, "GameInfoPanel", &canvas, kInfoPanelSize, kTopLeft, kInfoPanelCorner, kTopLeft);
    info.AddComponent<engine::CanvasGroup>().alpha = 0.0f;  // shown with the first ball
    auto& animator = info.AddComponent<engine::Animator>();
    animator.AddState("GameInfoShow", Fade(0, 1));
    animator.AddState("GameInfoHide", Fade(1, 0));
    hud.gameInfoPanel = &info;

    Picture(Element(scene, "BallTypePlate", &info, kBallTypeSize, {0, kBallTypeY}), kPlateColour);
    hud.txBallType = &Label(scene, "txBallType", info, kBallTypeSize, {0, kBallTypeY}, "2-Point Shot", kBallTypeFontSize, true);

    hud.courtMap = &BuildCourtMap(scene, info, hoopPosition, hud.curPosTransform);

    // Kept for the scene's layout; the court never writes them.
    hud.txBestRecord = &Label(scene, "txBestRecord", info, {150, 40}, {-75, -175}, "", 28);
    hud.txBestRecord->gameObject().SetActive(false);
    hud.txCombo = &Label(scene, "txCombo", info, {150, 40}, {75, -175}, "", 28);
    hud.txCombo->gameObject().SetActive(false);

    // The finger is placed in screen pixels, so its parent spans the canvas.
    hud.gameInfoTransform = &Element(scene, "TutorialLayer", &canvas,
                                     {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight});
    GameObject& finger = scene.CreateTemplate("TutorialFinger");
    // The pivot is the point the tutorial places, at the top of the icon;
    // the hand hangs a little below and right of it, so its fingertip
    // touches the ball's lower edge and the ball stays in sight. The hand,
    // its shadow and the caption are children, drawn in that order.
    finger.AddComponent<engine::RectTransform>(kFingerSize, kUiMiddle, Vec2{0.5f, 1.0f});
    Picture(Element(scene, "TutorialFingerShadow", &finger, kFingerSize, kHandOffset + kFingerShadowOffset),
            kFingerShadowColour);
    Picture(Element(scene, "TutorialFingerHand", &finger, kFingerSize, kHandOffset), kFingerColour);
    engine::Text& caption =
        Label(scene, "txSwipeUp", finger, kSwipeCaptionSize, kSwipeCaptionAt, "", kSwipeCaptionFontSize, true);
    auto& language = caption.gameObject().AddComponent<LanguageCaption>();
    language.english = "Swipe up";
    language.japanese = "上にスワイプ";
    hud.fingerPrefab = &finger;

    BuildNewBest(scene, canvas);
    BuildStreak(scene, canvas);
    hud.soundSettings = &BuildSoundButton(scene, canvas, hud.soundPanel);
    return hud;
}

void CourtHud::LayOut(AspectLayout& layout, const Elements& hud, engine::RectTransform* marqueeRow) {
    using P = AspectLayout::Placement;
    const auto rect = [](engine::Component* c) { return c->GetComponent<engine::RectTransform>(); };
    layout.Add(*rect(hud.txScoreOnBoard), P{kTopCentre, {0, kScoreY}}, P{kTopLeft, {kSideColumnX, kSideScoreY}});
    layout.Add(*rect(hud.txBestScore), P{kTopCentre, {0, kBestScoreY}}, P{kTopLeft, {kSideColumnX, kSideBestY}});
    layout.Add(*hud.entryPanelTransform->GetComponent<engine::RectTransform>(), P{kTopCentre, {0, kEntryPanelY}},
               P{kTopLeft, kSideEntry});
    if (marqueeRow) layout.Add(*marqueeRow, P{kTopCentre, {0, kMarqueeRowY}}, P{kBottomCentre, {0, kBottomRowY}});
    if (hud.soundSettings)
        layout.Add(*hud.soundSettings->GetComponent<engine::RectTransform>(), P{kBottomLeft, {0, 0}},
                   P{kBottomLeft, {0, kSoundAboveMarquee}});
    if (hud.soundPanel)
        layout.Add(*hud.soundPanel->GetComponent<engine::RectTransform>(), P{kUiMiddle, kSoundPanelAt},
                   P{kUiMiddle, kSoundPanelBeside});
}

void CourtHud::Wire(const Elements& hud, GameSystem& game, ScoreManager& score, ShootResultManager& results,
                    TutorialManager& tutorial) {
    game.gameInfoPanel = hud.gameInfoPanel;
    game.curPosTransform = hud.curPosTransform;
    game.txBallType = hud.txBallType;
    game.txBestRecord = hud.txBestRecord;
    game.txCombo = hud.txCombo;
    score.txBestScore = hud.txBestScore;
    score.txScoreOnBoard = hud.txScoreOnBoard;
    results.entryPanelTransform = hud.entryPanelTransform;
    results.txAdderPrefab = hud.txAdderPrefab;
    tutorial.fingerPrefab = hud.fingerPrefab;
    tutorial.gameInfoTransform = hud.gameInfoTransform;
}

}  // namespace scenes
