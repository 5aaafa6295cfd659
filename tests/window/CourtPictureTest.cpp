// What the window shows of the court, checked in its screenshots: each
// object's pixels are found where the model puts it, and found to be its
// (they change when the object is hidden and the frame drawn again).
#include "window/CourtWindowFixture.h"

#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/HostMessageRouter.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "presentation/PlanarReflection.h"

#include <algorithm>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Counts near-white pixels as lettering. The scoreboard and best-score tests both build their
// counts on it, so a new threshold shifts both.
bool IsInk(Rgb c) { return c.Luma() > 200; }

// The screen square around a world sphere's projection.
Rect ProjectedSquare(const engine::Camera& camera, Vec3 centre, float radius) {
    const Vec3 c = camera.WorldToScreenPoint(centre);
    // Steps sideways along the camera's own right axis, which keeps the edge point at the centre's
    // depth, so the distance between the two projections is the sphere's radius in pixels.
    const Vec3 edge = camera.WorldToScreenPoint(centre + camera.transform().right() * radius);
    const float r = glm::length(Vec2(edge) - Vec2(c));
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

class CourtPicture : public CourtWindowFixture {};

// Checks the ball twice: by hue at its projected centre, then by how much of the square around it
// changes once the ball is hidden.
TEST_F(CourtPicture, BallPixelsSitAtTheBallsProjectedPosition) {
    Run(1.5);
    // A first-time player's tutorial hand slides over the ball; it is not what this looks at.
    engine().scene().Find("TutorialLayer")->SetActive(false);
    engine::GameObject* ball = engine().scene().FindWithTag("Ball");
    ASSERT_NE(ball, nullptr);
    const engine::Camera* camera = engine::Camera::main(engine().scene());
    ASSERT_NE(camera, nullptr);
    const Vec3 centre = camera->WorldToScreenPoint(ball->transform().position());
    const Picture with = Redraw("ball");
    ASSERT_TRUE(with.Contains(Vec2(centre)));

    const Rgb at = with.At(Vec2(centre));
    const engine::Color paint = ball->GetComponent<engine::MeshRenderer>()->material->GetColor("_Color");
    // Lit, the ball keeps its paint's hue: red strongest, blue weakest.
    EXPECT_GT(at.r, at.g) << "ball centre " << at.r << "," << at.g << "," << at.b;
    EXPECT_GT(at.g, at.b);
    // Guards the premise of the hue checks: they mean something only while the material itself is
    // redder than it is blue.
    EXPECT_GT(paint.r, paint.b);

    // No frame runs between the two pictures, so the ball has not moved and its position can still
    // be read for the square after it is hidden.
    ball->SetActive(false);
    const Picture without = Redraw("no-ball");
    const Rect square = ProjectedSquare(*camera, ball->transform().position(), 0.1f);
    const int changed = with.CountDifferent(without, square, 60);
    // A disc as wide as the square covers about 79% of it (pi/4), so asking for half leaves room
    // for soft edges and for pixels close to the backdrop's colour.
    EXPECT_GT(changed, static_cast<int>(square.width * square.height * 0.5f))
        << "the ball's pixels are not where the camera projects it";
}

TEST_F(CourtPicture, HoopRingIsInView) {
    Run(1.0);
    engine::GameObject* ring = engine().scene().FindWithTag("BasketRing");
    ASSERT_NE(ring, nullptr);
    const engine::Camera* camera = engine::Camera::main(engine().scene());
    const Rect box = ProjectedSquare(*camera, ring->transform().position(), 0.34f);
    const Picture with = Shot("hoop");
    ASSERT_TRUE(with.Contains(box.center()));
    // The ring's orange, not the red of the board's square behind it.
    const auto ringPaint = [](Rgb c) { return c.r > 140 && c.g > c.r * 3 / 10 && c.g < c.r * 3 / 4 && c.b < c.g * 2 / 3; };
    // The bounds scale with red: at r = 200, green must be 61 to 149, and with g = 100 blue must
    // be 65 or less.
    const int ringPixels = with.Count(box, ringPaint);
    EXPECT_GT(ringPixels, 20);

    ring->SetActive(false);
    const Picture without = Redraw("no-hoop");
    // Other orange in the box may remain, but under a quarter of the first count: of 100 matching
    // pixels, at most 24.
    EXPECT_LT(without.Count(box, ringPaint), ringPixels / 4) << "the orange pixels are not the ring's";
}

TEST_F(CourtPicture, ScoreboardDigitsFollowTheScore) {
    Run(1.5);
    auto* score = engine().scene().Find("txScoreOnBoard")->GetComponent<engine::Text>();
    ASSERT_EQ(score->text(), "00");
    const Rect board = ScreenRectOf("txScoreOnBoard");
    const Picture before = Shot("score-00");
    // The wait lets the ball reach the hoop and the score text change before the next picture is
    // taken.
    Play(R"({"swipe_ball": {"angle": 90, "length": 700, "seconds": 0.2}})" "\n" R"({"wait": 2.5})" "\n");
    ASSERT_EQ(score->text(), "02") << "the straight throw should score";
    const Picture after = Shot("score-02");

    const int area = static_cast<int>(board.width * board.height);
    for (const Picture* p : {&before, &after}) {
        const int ink = p->Count(board, IsInk);
        // Between 1% and 50% of the board must be ink: a blank board fails the lower bound, a
        // solid white one the upper.
        EXPECT_GT(ink, area / 100);
        EXPECT_LT(ink, area / 2);
    }
    // The text is centred: its left digit stays "0", its right one changes.
    const Rect left{board.x, board.y, board.width * 0.5f, board.height};
    const Rect right{board.x + board.width * 0.5f, board.y, board.width * 0.5f, board.height};
    const int leftChanged = before.CountDifferent(after, left, 150);
    const int rightChanged = before.CountDifferent(after, right, 150);
    // With the left half unchanged, more than 20 pixels must differ on the right; with 10 changed
    // on the left, more than 60.
    EXPECT_GT(rightChanged, 4 * leftChanged + 20);
}

TEST_F(CourtPicture, JapaneseGlyphsAfterSetCountryJp) {
    engine::gl::GlyphBitmap glyph;
    // Rasterizing one katakana glyph directly first tells a missing font apart from a fault in the
    // drawn line.
    ASSERT_TRUE(glyphs_->Rasterize(U'ベ', 40, false, glyph)) << "no Japanese font (fonts-ipafont-gothic)";
    int covered = 0;
    for (auto v : glyph.coverage) covered += v > 128;
    EXPECT_GT(covered, 40);

    Run(1.0);
    const Rect best = ScreenRectOf("txBestScore");
    const Picture english = Shot("best-en");
    // The message goes through the host queue, so frames have to run before the text is read.
    engine().host().queue().Post({"OrvaneFunctionCaller", "setCountry", "JP"});
    Run(0.2);
    const std::string& text = engine().scene().Find("txBestScore")->GetComponent<engine::Text>()->text();
    // In UTF-8 each byte of a non-ASCII character is 0x80 or above. The cast matters where plain
    // char is signed, as such bytes would then compare as negative.
    ASSERT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << "best-score line not localized: " << text;
    const Picture japanese = Shot("best-jp");
    const int inkEn = english.Count(best, IsInk);
    const int inkJp = japanese.Count(best, IsInk);
    EXPECT_GT(inkJp, inkEn / 2) << "Japanese glyphs missing from the best-score line";
    // The ink count alone would also pass if the English line were still drawn, so the pixels must
    // differ as well.
    EXPECT_GT(english.CountDifferent(japanese, best, 150), inkEn / 4);
}

TEST_F(CourtPicture, FadingPanelIsDrawnAtItsGroupAlpha) {
    engine::GameObject* panel = engine().scene().Find("GameInfoPanel");
    ASSERT_NE(panel, nullptr);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // A white ground shows the fade with full contrast against the dark band behind it.
    engine::GameObject* groundObject = engine().scene().Find("CourtMapGround");
    ASSERT_NE(groundObject, nullptr);
    groundObject->GetComponent<engine::Image>()->color = {1, 1, 1, 1};
    // Frame by frame through the panel's own fade-in, up to half way.
    for (int i = 0; i < 200 && !(group->alpha > 0.3f && group->alpha < 0.7f); ++i) Run(engine().FixedFrameTime());
    // Kept because the group's alpha is overwritten below, while the blend needs the value the
    // half-faded picture was drawn with.
    const float alpha = group->alpha;
    ASSERT_TRUE(alpha > 0.3f && alpha < 0.7f) << "the panel never faded in (alpha " << alpha << ")";
    const Picture half = Shot("panel-half");
    group->alpha = 0.0f;
    // Redraw passes no game time, so the panel's own fade cannot replace the alpha set here.
    const Picture hidden = Redraw("panel-hidden");
    group->alpha = 1.0f;
    const Picture shown = Redraw("panel-shown");
    group->alpha = alpha;

    // A corner of the map's ground, away from its dots.
    const Rect ground = ScreenRectOf("CourtMapGround");
    const Vec2 at{ground.x + ground.width * 0.06f, ground.y + ground.height * 0.06f};
    const Rgb h = hidden.At(at), s = shown.At(at), m = half.At(at);
    // Without strong contrast between hidden and shown, the blend would match at nearly every
    // alpha and prove nothing.
    ASSERT_GT(h.DistanceTo(s), 300) << "the panel does not show at that point";
    // Linear mix from hidden to shown: at alpha 0.5, 40 and 240 give 140. The checks allow 8
    // levels either way.
    const auto blend = [alpha](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * alpha)); };
    EXPECT_NEAR(m.r, blend(h.r, s.r), 8);
    EXPECT_NEAR(m.g, blend(h.g, s.g), 8);
    EXPECT_NEAR(m.b, blend(h.b, s.b), 8);
}

TEST_F(CourtPicture, ReflectionSwitchMirrorsTheCourtInTheFloor) {
    Run(1.5);
    engine::GameObject* floor = engine().scene().Find("MAIN_GROUND_01");
    ASSERT_NE(floor, nullptr);
    // The renderer asks this test which objects reflect, so switching the component off below is
    // the sole change between the two pictures.
    renderer_->SetReflectionTest([](const engine::GameObject& o) {
        const auto* mirror = o.GetComponent<PlanarReflection>();
        return mirror && mirror->isActiveAndEnabled();
    });
    auto& mirror = floor->AddComponent<PlanarReflection>();
    const Picture on = Redraw("reflection-on");
    mirror.SetEnabled(false);
    const Picture off = Redraw("reflection-off");

    // The floor near the hoop mirrors the wall behind it; the wall itself is untouched.
    const engine::Camera* camera = engine::Camera::main(engine().scene());
    const auto box = [&](Vec3 world) {
        const Vec3 c = camera->WorldToScreenPoint(world);
        return Rect{c.x - 20, c.y - 10, 40, 20};
    };
    const Rect floorBox = box({1.5f, -1.4f, 0.0f});
    const Rect wallBox = box({3.0f, 2.5f, 9.0f});
    ASSERT_TRUE(on.Contains(floorBox.center()));
    ASSERT_TRUE(on.Contains(wallBox.center()));
    // The box is 40 by 20 pixels, so more than half of its 800 must change.
    EXPECT_GT(on.CountDifferent(off, floorBox, 20), 400) << "no reflection in the floor";
    // Exactly zero is fair, since both pictures draw the same unmoved scene.
    EXPECT_EQ(on.CountDifferent(off, wallBox, 20), 0) << "the reflection leaked off the floor";
}

}  // namespace
