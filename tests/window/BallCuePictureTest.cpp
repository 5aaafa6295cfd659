// The drawn-only cues as the window shows them: the waiting ball drawn
// larger at the top of its ready pulse, a special ball's flames and points
// tag standing clear of the pole, and the camera's punch moving the picture
// on a goal while the camera's pose stays.
#include "window/CourtWindowFixture.h"

#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/TouchManager.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/TextMesh.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// Flames and the tag: bright yellow to orange.
bool Flame(Rgb c) { return c.r > 200 && c.g > 110 && c.b < 140; }

Rect Around(Vec2 centre, float half) { return {centre.x - half, centre.y - half, 2 * half, 2 * half}; }

class BallCuePicture : public CourtWindowFixture {
protected:
    void SetUp() override {
        CourtWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine().scene().Find("TutorialLayer")->SetActive(false);  // its hand slides over the ball
    }
    engine::GameObject* ball() { return GameSystem::Instance()->GetBall(); }
    Vec2 OnScreen(Vec3 world) { return Vec2(engine::Camera::main(engine().scene())->WorldToScreenPoint(world)); }
};

TEST_F(BallCuePicture, TheReadyBallIsDrawnLargerAtTheTopOfItsPulse) {
    // Frames until the pulse is at its widest.
    float widest = 1.0f;
    for (int i = 0; i < 120; ++i) {
        Run(engine().FixedFrameTime());
        if (!ball()) continue;
        const float s = ball()->GetComponent<engine::MeshRenderer>()->drawScale.x;
        if (s < widest) break;  // past the top
        widest = s;
    }
    ASSERT_GT(widest, 1.1f) << "no pulse as the ball became ready";
    const Vec2 centre = OnScreen(ball()->transform().position());
    const Rect box = Around(centre, 0.1f * static_cast<float>(engine().screenHeight()));
    // The ball's own pixels: what changes when its mesh is not drawn.
    auto* mesh = ball()->GetComponent<engine::MeshRenderer>();
    const auto drawn = [&](const std::string& name) {
        const Picture with = Redraw(name);
        mesh->SetEnabled(false);
        const Picture without = Redraw(name + "-hidden");
        mesh->SetEnabled(true);
        return with.CountDifferent(without, box, 40);
    };
    const int pulsing = drawn("pulse");
    Run(0.5);
    ASSERT_EQ(mesh->drawScale, Vec3(1, 1, 1));
    const int resting = drawn("rest");
    ASSERT_GT(resting, 200);
    // Area grows with the square of the scale.
    EXPECT_GT(static_cast<float>(pulsing), 1.15f * static_cast<float>(resting));
}

TEST_F(BallCuePicture, ASpecialBallsFireAndTagStandClearOfThePole) {
    Run(1.5);
    ASSERT_NE(ball(), nullptr);
    auto* handler = ball()->GetComponent<FlickItemHandler>();
    handler->SetSpecialBall();
    Run(0.6);  // the flames fill out
    const Vec3 at = ball()->transform().position();
    const float unit = static_cast<float>(engine().screenHeight()) / 960.0f;
    // Above the ball, where the dark pole stands behind it.
    const Vec2 top = OnScreen(at + Vec3{0, 0.25f, 0});
    const Rect above = Around(top, 30 * unit);
    engine::GameObject* tag = engine().scene().Find("SpecialBallTag");
    ASSERT_NE(tag, nullptr);
    const Rect tagBox = Around(OnScreen(tag->transform().position()), 25 * unit);
    const Picture with = Redraw("special");
    handler->particleFire->SetActive(false);
    const Picture without = Redraw("plain");
    EXPECT_GT(with.Count(above, Flame), 4 * without.Count(above, Flame) + static_cast<int>(above.width * above.height * 0.15f))
        << "the flames do not show over the pole";
    EXPECT_GT(with.CountDifferent(without, tagBox, 90), static_cast<int>(tagBox.width * tagBox.height * 0.08f))
        << "the points tag is not drawn";
    EXPECT_EQ(tag->GetComponent<engine::TextMesh>()->text(), "5 PTS");
}

// The colour a picture enlarged `zoom` times about its centre and then
// moved by `shift` pixels shows at pixel `p`, filtered between the four
// nearest pixels of `flat`.
Rgb ZoomedAt(const Picture& flat, Vec2 p, float zoom, Vec2 shift) {
    const Vec2 centre{0.5f * static_cast<float>(flat.width()), 0.5f * static_cast<float>(flat.height())};
    const Vec2 q = centre + (p + Vec2{0.5f, 0.5f} - centre - shift) / zoom - Vec2{0.5f, 0.5f};
    const float x0 = std::floor(q.x), y0 = std::floor(q.y);
    const float fx = q.x - x0, fy = q.y - y0;
    const auto mix = [](Rgb a, Rgb b, float f) {
        return Rgb{static_cast<int>(std::lround(a.r + (b.r - a.r) * f)), static_cast<int>(std::lround(a.g + (b.g - a.g) * f)),
                   static_cast<int>(std::lround(a.b + (b.b - a.b) * f))};
    };
    const Rgb low = mix(flat.At({x0, y0}), flat.At({x0 + 1, y0}), fx);
    const Rgb high = mix(flat.At({x0, y0 + 1}), flat.At({x0 + 1, y0 + 1}), fx);
    return mix(low, high, fy);
}

TEST_F(BallCuePicture, AGoalsPunchShowsThePictureZoomedWhileFramesStayOnTheLayer) {
    Run(1.5);
    auto* camera = engine::Camera::main(engine().scene());
    const Vec3 pose = camera->transform().position();
    for (int i = 0; i < 3; ++i) Run(engine().FixedFrameTime());  // the still court in its layer
    const long fromLayer = renderer_->framesFromLayer(), inPart = renderer_->framesInPart();
    ScoreManager::Instance()->AddScore(2);
    int punchFrames = 0;
    float zoom = 1.0f;
    Vec2 shift{0, 0};
    for (int i = 0; i < 15; ++i) {
        Run(engine().FixedFrameTime());
        if (camera->drawZoom == 1.0f) continue;
        ++punchFrames;
        if (camera->drawZoom > zoom) {  // the punch's peak
            zoom = camera->drawZoom;
            shift = camera->drawShift * static_cast<float>(engine().screenHeight());
        }
    }
    ASSERT_GT(punchFrames, 3) << "no punch on the goal";
    EXPECT_EQ(camera->transform().position(), pose);
    EXPECT_EQ(renderer_->framesFromLayer() - fromLayer, 15) << "frames of the punch drawn without the layer";
    EXPECT_GE(renderer_->framesInPart() - inPart, 12) << "frames of the punch drawn whole";
    EXPECT_FALSE(renderer_->holdsZoomedCopy()) << "the zoomed copy outlives the punch";
    ASSERT_GT(zoom, 1.04f);
    ASSERT_GT(shift.y, 1.0f);

    // The next goal's peak, and the same moment drawn with no punch and
    // zoomed here: its middle is the punched picture.
    ScoreManager::Instance()->AddScore(2);
    for (int i = 0; i < 15; ++i) {
        Run(engine().FixedFrameTime());
        if (camera->drawZoom == zoom) break;
    }
    ASSERT_EQ(camera->drawZoom, zoom);
    EXPECT_FALSE(renderer_->holdsZoomedCopy()) << "a zoomed copy made before anything read it";
    const Picture punched = Shot("punched");
    EXPECT_TRUE(renderer_->holdsZoomedCopy()) << "a punch frame read without its zoomed copy";
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(punched.width()) * punched.height());
    int width = 0, height = 0;
    ASSERT_TRUE(renderer_->ReadFrameArgb(argb.data(), argb.size(), width, height));
    int readOtherwise = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = argb[static_cast<std::size_t>(height - 1 - y) * width + x];
            const Rgb c{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
            if (c.DistanceTo(punched.At({float(x), float(y)})) > 0) ++readOtherwise;
        }
    EXPECT_EQ(readOtherwise, 0) << "the host reads another picture than the screenshot";
    camera->drawZoom = 1.0f;
    camera->drawShift = {0, 0};
    const Picture flat = Redraw("flat");
    camera->drawZoom = zoom;
    camera->drawShift = shift / static_cast<float>(engine().screenHeight());

    const float w = static_cast<float>(flat.width()), h = static_cast<float>(flat.height());
    const Rect middle{0.2f * w, 0.2f * h, 0.6f * w, 0.6f * h};
    int unlike = 0, unzoomed = 0, pixels = 0;
    for (int y = static_cast<int>(middle.y); y < static_cast<int>(middle.y + middle.height); ++y)
        for (int x = static_cast<int>(middle.x); x < static_cast<int>(middle.x + middle.width); ++x) {
            const Vec2 p{float(x), float(y)};
            ++pixels;
            if (punched.At(p).DistanceTo(ZoomedAt(flat, p, zoom, shift)) > 48) ++unlike;
            if (punched.At(p).DistanceTo(flat.At(p)) > 48) ++unzoomed;
        }
    std::printf("punch at zoom %.4f, shift %.2f px: %d of %d pixels unlike the zoomed court, %d unlike it unzoomed\n",
                zoom, shift.y, unlike, pixels, unzoomed);
    EXPECT_LT(unlike, pixels / 50) << "the punched picture is not the court zoomed";
    EXPECT_GT(unzoomed, 4 * unlike + pixels / 50) << "the zoom does not show";
    Run(0.5);
    EXPECT_EQ(camera->drawZoom, 1.0f);
}

}  // namespace
