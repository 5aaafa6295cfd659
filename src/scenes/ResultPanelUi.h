#pragma once
// Builds the result panel of the result-panel variant under a canvas: a
// dimmed screen with a box holding the title, the score, the gem reward and
// the claim button, and the bonus spinner (the score caption and
// description, five multiplier cells with their factors, the highlight
// block that pulses on the winning cell, a decorative reel of scrolling
// digits behind a window, the spin button with its video icon, the skip button).
// The buttons call GameResultPanel::Hide, SpinnerManager's
// showSpinnerRewardedVideo and skipSpinner; the spinner's captions follow
// every language change through SpinnerManager::localizedSetup.
//
// Called once by a scene builder before Scene::FlushAwake. Everything is
// left active so the components wake and register; the panel hides itself
// before its first frame. The caller sets the returned panel into
// ShootResultManager::gameResultPanel.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class AspectLayout;
class GameResultPanel;
class Localization;
class SpinnerManager;

namespace scenes {

class ResultPanelUi {
public:
    struct Built {
        GameResultPanel* panel = nullptr;
        SpinnerManager* spinner = nullptr;
    };

    // `localization` may be null: the captions then keep their built texts.
    // `layout` (may be null) shrinks the card to fit a landscape screen.
    static Built Build(engine::Scene& scene, engine::GameObject& canvas, Localization* localization,
                       AspectLayout* layout = nullptr);
};

}  // namespace scenes
