#pragma once
// Builds the shooting court's user interface under a canvas and hands back
// the elements, so the court scene can set them into the court components
// (Wire does that for the components of this folder's court).
//
// Called once by the court scene builder, before Scene::FlushAwake. The
// court map is drawn to the calibration of GameSystem::CourtMapPoint for a
// hoop standing at `hoopPosition`: the hoop, the four shooting distances and
// the marker land where the marker's calibration puts them.
#include "engine/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

class AspectLayout;
class GameSystem;
class ScoreManager;
class ShootResultManager;
class TutorialManager;

namespace scenes {

class CourtHud {
public:
    struct Elements {
        engine::Text* txScoreOnBoard = nullptr;  // "00" scoreboard, also shows "MISS"
        engine::Text* txBestScore = nullptr;     // best-score line
        engine::GameObject* entryPanelTransform = nullptr;  // parent of floating gem texts
        engine::GameObject* txAdderPrefab = nullptr;        // template of the "+20" text
        engine::GameObject* gameInfoPanel = nullptr;  // animator: "GameInfoShow", "GameInfoHide"
        engine::Text* txBallType = nullptr;           // on the game-information panel
        engine::GameObject* courtMap = nullptr;       // on the game-information panel
        engine::RectTransform* curPosTransform = nullptr;  // the player's marker on the map
        engine::Text* txBestRecord = nullptr;
        engine::Text* txCombo = nullptr;
        engine::GameObject* gameInfoTransform = nullptr;  // parent of the tutorial finger
        engine::GameObject* fingerPrefab = nullptr;       // template of the tutorial finger
        engine::GameObject* soundSettings = nullptr;      // the sound button and its switches
        engine::GameObject* soundPanel = nullptr;         // the switches, over the button or beside it
    };

    static Elements Build(engine::Scene& scene, engine::GameObject& canvas, engine::Vec3 hoopPosition);

    // Registers the top band's placements for portrait and landscape screens:
    // a landscape screen keeps the corners, moves the scoreboard, the best
    // score and the gem text into the left column under the information
    // panel, and gives the marquee's row (`marqueeRow`, may be null) the
    // bottom edge, so the hoop stays clear; the sound button then stands
    // just above that row and opens its switches beside it, not over the
    // left column.
    static void LayOut(AspectLayout& layout, const Elements& hud, engine::RectTransform* marqueeRow);

    // Sets the elements into the court components that show them.
    static void Wire(const Elements& hud, GameSystem& game, ScoreManager& score,
                     ShootResultManager& results, TutorialManager& tutorial);
};

}  // namespace scenes
