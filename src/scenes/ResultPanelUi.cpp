#include "scenes/ResultPanelUi.h"

#include "court/GameResultPanel.h"
#include "court/SpinDigitBehavior.h"
#include "court/SpinnerManager.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/Localization.h"
#include "scenes/UiElements.h"

#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Canvas units against the 1080x1920 reference, measured from the middle of
// each parent.
constexpr Vec2 kFullScreen{engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
constexpr Vec2 kBoxSize{920, 1400};
constexpr float kTitleY = 590.0f;
constexpr float kScoreCaptionY = 470.0f;
constexpr float kScoreY = 340.0f;
constexpr float kGemY = 190.0f;
constexpr Vec2 kSpinnerSize{880, 700};
constexpr float kSpinnerY = -150.0f;
constexpr float kClaimY = -580.0f;
constexpr ButtonStyle kButtonStyle{{380, 130}, 56, true};

// Inside the spinner.
constexpr float kDscpY = 255.0f;
constexpr float kCellsY = 150.0f;
constexpr float kCellStep = 170.0f;
constexpr Vec2 kCellSize{150, 150};
constexpr Vec2 kBlockSize{172, 172};
constexpr float kReelY = -65.0f;
constexpr float kReelScale = 0.3f;  // the reel's 900-unit span shows 270 units tall
constexpr int kReelDigits = 10;
constexpr int kReelFontSize = 80;  // in the reel's own units, just under the digits' spacing
constexpr float kButtonsY = -275.0f;
constexpr float kButtonsX = 210.0f;

const Color kDimColour{0, 0, 0, 0.6f};
const Color kBoxColour{0.08f, 0.1f, 0.16f, 0.92f};
const Color kGemColour{0.3f, 0.85f, 1.0f, 1};
const Color kCellColour{0.2f, 0.28f, 0.45f, 1};
const Color kRestingCellColour{0.32f, 0.32f, 0.36f, 1};
const Color kBlockColour{1.0f, 0.85f, 0.2f, 0.45f};
const Color kReelColour{1, 1, 1, 0.35f};
const Color kSpinColour{0.95f, 0.55f, 0.1f, 1};
const Color kSkipColour{0.55f, 0.55f, 0.6f, 1};
const Color kClaimColour{0.2f, 0.7f, 0.3f, 1};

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
    spinner.chooseBlock = &block;
}

// Ten digits spaced evenly over the reel's span, scrolling for as long as the
// spinner is on screen: a slot-machine strip behind the spin.
void BuildReel(engine::Scene& scene, GameObject& spinnerObject) {
    GameObject& reel = Element(scene, "Reel", &spinnerObject, {200, 2 * SpinDigitBehavior::kWrapY}, {0, kReelY});
    reel.transform().SetLocalScale({kReelScale, kReelScale, 1});
    const float spacing = 2 * SpinDigitBehavior::kWrapY / kReelDigits;
    for (int d = 0; d < kReelDigits; ++d) {
        const float y = -SpinDigitBehavior::kWrapY + spacing * static_cast<float>(d);
        engine::Text& label = Label(scene, "Digit" + std::to_string(d), reel, {200, spacing}, {0, y},
                                    std::to_string(d), kReelFontSize, true);
        label.color = kReelColour;
        auto& digit = label.gameObject().AddComponent<SpinDigitBehavior>();
        digit.digit = d;
        digit.setup();
        digit.startSpin();
    }
}

SpinnerManager& BuildSpinner(engine::Scene& scene, GameObject& box, GameResultPanel& panel) {
    GameObject& spinnerObject = Element(scene, "Spinner", &box, kSpinnerSize, {0, kSpinnerY});
    Fadeable(spinnerObject);
    // On the spinner's own object: hiding the spinner also ends a spin under way.
    auto& spinner = spinnerObject.AddComponent<SpinnerManager>();
    spinner.spinner = &spinnerObject;
    spinner.gameResultPanel = &panel;
    panel.spinner = &spinnerObject;

    spinner.txDscp = &Label(scene, "txDscp", spinnerObject, {840, 80}, {0, kDscpY}, "", 44);
    BuildCells(scene, spinnerObject, spinner);
    BuildReel(scene, spinnerObject);
    engine::Handle<SpinnerManager> self(&spinner);
    auto spin = PressButton(scene, "btSpin", spinnerObject, kButtonStyle, {-kButtonsX, kButtonsY}, kSpinColour,
                            "Spin", [self] {
                                if (auto* s = self.get()) s->showSpinnerRewardedVideo();
                            });
    spinner.btSpin = &spin.button;
    spinner.txSpin = &spin.caption;
    auto skip = PressButton(scene, "btSkip", spinnerObject, kButtonStyle, {kButtonsX, kButtonsY}, kSkipColour,
                            "Skip", [self] {
                                if (auto* s = self.get()) s->skipSpinner();
                            });
    spinner.btSkip = &skip.button;
    spinner.txSkip = &skip.caption;
    return spinner;
}

}  // namespace

ResultPanelUi::Built ResultPanelUi::Build(engine::Scene& scene, GameObject& canvas, Localization* localization) {
    GameObject& panelObject = Element(scene, "GameResultPanel", &canvas, kFullScreen);
    Picture(panelObject, kDimColour, true);  // the court behind takes no input while the panel is up
    Fadeable(panelObject);
    auto& panel = panelObject.AddComponent<GameResultPanel>();

    GameObject& box = Element(scene, "ResultBox", &panelObject, kBoxSize);
    Picture(box, kBoxColour);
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
