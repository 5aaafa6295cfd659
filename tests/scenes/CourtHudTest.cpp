/*
 * Checks the HUD's court map by comparing rectangles in screen pixels, so what counts is where the
 * parts are drawn and not their local offsets. Each test builds the court through the fixture
 * first, since the HUD parts and the game are read only after that. One test respawns balls and
 * compares the position marker with the map's dots, one looks at the first ball alone, and the
 * last checks that panel, ground and map parts nest inside each other.
 */
#include "court/CourtFixture.h"

#include "engine/RectTransform.h"

#include <string>

namespace {

engine::Vec2 ScreenCentre(const engine::GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->ScreenRect().center();
}

// Half a pixel of overhang is allowed on each side, so rounding at a shared edge does not fail: an
// outer span of 0 to 100 still holds an inner one of -0.5 to 100.5.
bool Inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

class CourtHudTest : public CourtFixture {
protected:
    engine::GameObject& mapPart(const std::string& name) const {
        engine::GameObject* part = hud.courtMap->Find(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
};

// The map is drawn to the marker's calibration: wherever a ball rests on a
// shooting line, the marker covers that line's dot.
TEST_F(CourtHudTest, MarkerLandsOnTheDrawnLineOfEachShootingDistance) {
    build();
    // The logo shot, type 3, only comes from a score of 16, so 20 points bring it within reach of
    // the loop.
    score->AddScore(20);
    int checked = 0;
    for (int i = 0; i < 200 && checked < 40; ++i) {
        judge();
        game->RespawnBall();
        const float x = handler()->dir.x;
        // dir.x is read as the tangent of the angle off the straight line: 0.2679 gives 15.0
        // degrees, which rounds to the dot at 15.
        const float degrees = std::atan(x) * 180.0f / engine::kPi;
        const float rounded = std::round(degrees / 5.0f) * 5.0f;
        if (std::fabs(degrees - rounded) > 0.05f) continue;  // between two dots
        const int type = game->GetBallType();
        const int halfCount = type == 3 ? 3 : 7;  // dots either side of the straight line
        // Dots are numbered from the most negative angle, 5 degrees apart: 10 degrees on type 0 is
        // 2 + 7 = 9, so CourtLine0_9, and on type 3 it is 2 + 3 = 5.
        const int index = static_cast<int>(rounded / 5.0f) + halfCount;
        const engine::GameObject& dot = mapPart("CourtLine" + std::to_string(type) + "_" + std::to_string(index));
        const engine::Vec2 expected = ScreenCentre(dot);
        const engine::Vec2 marker = ScreenCentre(hud.curPosTransform->gameObject());
        EXPECT_NEAR(marker.x, expected.x, 1.0f) << "type " << type << " at " << rounded;
        EXPECT_NEAR(marker.y, expected.y, 1.0f) << "type " << type << " at " << rounded;
        ++checked;
    }
    // Positions between dots are skipped, so without this the test could pass having compared
    // nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(CourtHudTest, FirstBallMarkerSitsOnTheTwoPointLineInFrontOfTheHoop) {
    build();
    const engine::Vec2 marker = ScreenCentre(hud.curPosTransform->gameObject());
    // Index 7 is the middle of the line's 15 dots, 0 degrees.
    const engine::Vec2 dot = ScreenCentre(mapPart("CourtLine0_7"));
    EXPECT_NEAR(marker.x, dot.x, 1.0f);
    EXPECT_NEAR(marker.y, dot.y, 1.0f);
    const engine::Vec2 hoop = ScreenCentre(mapPart("CourtMapHoop"));
    EXPECT_NEAR(hoop.x, marker.x, 1.0f);
    EXPECT_GT(hoop.y, marker.y) << "the hoop is drawn above the thrower's side";
}

TEST_F(CourtHudTest, MapDrawingStaysOnItsGroundInsideThePanel) {
    build();
    const engine::Rect ground = mapPart("CourtMapGround").GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect panel = hud.gameInfoPanel->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(panel, ground));
    const engine::Rect screen{0, 0, static_cast<float>(engine().screenWidth()),
                              static_cast<float>(engine().screenHeight())};
    EXPECT_TRUE(Inside(screen, panel));
    for (engine::GameObject* part : hud.courtMap->children()) {
        const engine::Rect r = part->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(ground, r)) << part->name();
    }
}

}  // namespace
