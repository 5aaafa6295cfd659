#pragma once
// Builds the result panel of the result-panel variant under a canvas: a
// dimmed screen with a box holding the title, the score, the gem reward and
// the claim button, and the bonus spinner (the score caption and
// description, five multiplier cells with their factors, the highlight
// block, a decorative reel of scrolling digits, the spin and skip buttons).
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
    static Built Build(engine::Scene& scene, engine::GameObject& canvas, Localization* localization);
};

}  // namespace scenes
