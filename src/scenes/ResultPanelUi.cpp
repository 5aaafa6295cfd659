#include "scenes/ResultPanelUi.h"

#include "court/GameResultPanel.h"
#include "court/SpinDigitBehavior.h"
#include "court/SpinWinHighlight.h"
#include "court/SpinnerManager.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/AspectLayout.h"
#include "presentation/Localization.h"
#include "presentation/PopOnChange.h"
#include "scenes/UiElements.h"

#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Canvas units against the 1080x1920 reference, measured from the middle of
// each parent. The box is an opaque card: nothing of the court or the HUD
// shows through it. Its rows never share space: title, score caption,
// score, the gem reward, the spinner (description, cells, the row where the
// factor won is called out, buttons),
// and the claim button in the spinner's place once the spinner has gone.
constexpr Vec2 kBoxSize{920, 1400};
constexpr float kTitleY = 590.0f;
constexpr float kScoreCaptionY = 470.0f;
constexpr float kScoreY = 340.0f;
constexpr float kGemY = 190.0f;
constexpr Vec2 kSpinnerSize{880, 700};
constexpr float kSpinnerY = -200.0f;
constexpr float kClaimY = -600.0f;
constexpr ButtonStyle kButtonStyle{{380, 130}, 56, true};
// A landscape screen is 1080 units tall: the card shrinks to fit it.
constexpr float kLandscapeScale = 0.74f;

// Inside the spinner.
constexpr float kDscpY = 290.0f;
constexpr Vec2 kDscpSize{840, 70};
constexpr int kDscpFontSize = 38;
constexpr float kCellsY = 165.0f;
constexpr float kCellStep = 170.0f;
constexpr Vec2 kCellSize{150, 150};
constexpr Vec2 kBlockSize{172, 172};
// The callout of the factor won, under the cell the block stopped on.
constexpr float kWonY = -45.0f;
constexpr Vec2 kWonSize{300, 150};
constexpr int kWonFontSize = 120;
constexpr float kButtonsY = -260.0f;
constexpr float kButtonsX = 210.0f;
// The spin button's video icon, left of its caption.
constexpr float kIconX = -130.0f;
constexpr Vec2 kIconSize{76, 76};
constexpr float kIconCaptionX = 45.0f;
constexpr float kIconCaptionWidth = 250.0f;

const Color kDimColour{0, 0, 0, 0.75f};
const Color kBoxColour{0.09f, 0.12f, 0.2f, 1};
const Color kGemColour{0.3f, 0.85f, 1.0f, 1};
const Color kCellColour{0.2f, 0.28f, 0.45f, 1};
const Color kRestingCellColour{0.32f, 0.32f, 0.36f, 1};
const Color kBlockColour{1.0f, 0.85f, 0.2f, 0.45f};
const Color kWonColour{1.0f, 0.8f, 0.25f, 1};
const Color kSpinColour{0.95f, 0.55f, 0.1f, 1};
const Color kIconColour{1, 1, 1, 1};
const Color kSkipColour{0.55f, 0.55f, 0.6f, 1};
const Color kClaimColour{0.2f, 0.7f, 0.3f, 1};

std::shared_ptr<const engine::Sprite> CircleSprite() {
    static const auto sprite = ShapeSprite("Circle", engine::Sprite::Shape::Circle);
    return sprite;
}

// The block swells and settles twice when the spin stops on its cell.
engine::AnimationClip WinPulse() {
    engine::AnimationClip clip;
    clip.length = 0.8f;
    for (auto axis : {engine::AnimationTrack::Property::ScaleX, engine::AnimationTrack::Property::ScaleY})
        clip.tracks.push_back({axis, "", {{0.0f, 1.0f}, {0.15f, 1.25f}, {0.3f, 1.0f}, {0.45f, 1.2f}, {0.8f, 1.0f}}});
    return clip;
}

void BuildCells(engine::Scene& scene, GameObject& spinnerObject, SpinnerManager& spinner) {
    GameObject& cells = Element(scene, "Cells", &spinnerObject, {kCellStep * SpinnerManager::kCellCount, kBlockSize.y},
                                {0, kCellsY});
    for (int i = 0; i < SpinnerManager::kCellCount; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * kCellStep;
        GameObject& cell = Element(scene, "Target" + std::to_string(i), &cells, kCellSize, {x, 0});
        Picture(cell, i == SpinnerManager::kRestingCell ? kRestingCellColour : kCellColour);
        Label(scene, "txRatio" + std::to_string(i), cell, kCellSize, {0, 0},
              "x" + std::to_string(spinner.ratio[static_cast<std::size_t>(i)]), 60, true);
        spinner.targets[static_cast<std::size_t>(i)] = &cell;
    }
    // Created after the cells, so it draws over the one it stands on.
    GameObject& block = Element(scene, "ChooseBlock", &cells, kBlockSize);
    Picture(block, kBlockColour);
    block.AddComponent<engine::Animator>().AddState(SpinWinHighlight::kWinState, WinPulse());
    auto& highlight = block.AddComponent<SpinWinHighlight>();
    highlight.spinner = engine::Handle<SpinnerManager>(&spinner);
    spinner.chooseBlock = &block;
    // Beside the block, not on it: the block's pulse does not shake the words.
    engine::Text& won = Label(scene, "txSpinWon", cells, kWonSize, {0, kWonY - kCellsY}, "", kWonFontSize, true);
    won.color = kWonColour;
    won.gameObject().AddComponent<PopOnChange>();
    won.gameObject().SetActive(false);
    highlight.txWon = &won;
}

SpinnerManager& BuildSpinner(engine::Scene& scene, GameObject& box, GameResultPanel& panel) {
    GameObject& spinnerObject = Element(scene, "Spinner", &box, kSpinnerSize, {0, kSpinnerY});
    Fadeable(spinnerObject);
    // On the spinner's own object: hiding the spinner also ends a spin under way.
    auto& spinner = spinnerObject.AddComponent<SpinnerManager>();
    spinner.spinner = &spinnerObject;
    spinner.gameResultPanel = &panel;
    panel.spinner = &spinnerObject;

    spinner.txDscp = &Label(scene, "txDscp", spinnerObject, kDscpSize, {0, kDscpY}, "", kDscpFontSize);
    BuildCells(scene, spinnerObject, spinner);
    engine::Handle<SpinnerManager> self(&spinner);
    auto spin = PressButton(scene, "btSpin", spinnerObject, kButtonStyle, {-kButtonsX, kButtonsY}, kSpinColour,
                            "Spin", [self] {
                                if (auto* s = self.get()) s->showSpinnerRewardedVideo();
                            });
    spinner.btSpin = &spin.button;
    spinner.txSpin = &spin.caption;
    // The spin plays a rewarded video: the button says so with a play icon.
    GameObject& icon = Element(scene, "VideoIcon", &spin.button, kIconSize, {kIconX, 0});
    Picture(icon, kIconColour).sprite = CircleSprite();
    Label(scene, "txVideoIcon", icon, kIconSize, {4, 0}, "\xe2\x96\xb6", 40).color = kSpinColour;  // a play sign
    auto* captionRect = spin.caption.GetComponent<engine::RectTransform>();
    captionRect->size.x = kIconCaptionWidth;
    captionRect->SetAnchoredPosition({kIconCaptionX, 0});
    auto skip = PressButton(scene, "btSkip", spinnerObject, kButtonStyle, {kButtonsX, kButtonsY}, kSkipColour,
                            "Skip", [self] {
                                if (auto* s = self.get()) s->skipSpinner();
                            });
    spinner.btSkip = &skip.button;
    spinner.txSkip = &skip.caption;
    return spinner;
}

}  // namespace

ResultPanelUi::Built ResultPanelUi::Build(engine::Scene& scene, GameObject& canvas, Localization* localization,
                                          AspectLayout* layout) {
    GameObject& panelObject = Element(scene, "GameResultPanel", &canvas, kCoverScreen);
    Picture(panelObject, kDimColour, true);  // the court behind takes no input while the panel is up
    Fadeable(panelObject);
    auto& panel = panelObject.AddComponent<GameResultPanel>();

    GameObject& box = Element(scene, "ResultBox", &panelObject, kBoxSize);
    Picture(box, kBoxColour);
    if (layout) {
        auto& rect = *box.GetComponent<engine::RectTransform>();
        layout->Add(rect, {kUiMiddle, {0, 0}, 1.0f}, {kUiMiddle, {0, 0}, kLandscapeScale});
    }
    panel.txTitle = &Label(scene, "txTitle", box, {880, 120}, {0, kTitleY}, "", 96, true);
    engine::Text& scoreCaption = Label(scene, "txScoreCaption", box, {600, 80}, {0, kScoreCaptionY}, "Score", 52);
    panel.txScore = &Label(scene, "txScore", box, {600, 200}, {0, kScoreY}, "00", 180, true);
    GameObject& gem = Element(scene, "GemIcon", &box, {70, 70}, {-150, kGemY});
    Picture(gem, kGemColour);
    gem.transform().SetLocalEulerAngles({0, 0, 45});
    panel.txGemNum = &Label(scene, "txGemNum", box, {360, 110}, {60, kGemY}, "0", 96, true);

    SpinnerManager& spinner = BuildSpinner(scene, box, panel);
    spinner.txScore = &scoreCaption;

    engine::Handle<GameResultPanel> owner(&panel);
    auto claim = PressButton(scene, "btClaim", box, kButtonStyle, {0, kClaimY}, kClaimColour, "Claim", [owner] {
        if (auto* p = owner.get()) p->Hide();
    });
    spinner.txClaim = &claim.caption;
    Fadeable(claim.button);
    panel.btClaim = &claim.button;

    if (localization) {
        engine::Handle<SpinnerManager> captions(&spinner);
        localization->AddCallback([captions] {
            if (auto* s = captions.get()) s->localizedSetup();
        });
    }
    return {&panel, &spinner};
}

}  // namespace scenes
