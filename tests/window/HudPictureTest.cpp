// The HUD at the phone sizes players have and in landscape, checked in the
// window's own screenshots: no text box overlaps another, texts keep a
// readable height, and the double-reward marquee scrolls as one line in a
// row of its own.
#include "window/CourtWindowFixture.h"

#include "court/ScoreManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/HostMessageRouter.h"
#include "engine/Scene.h"
#include "engine/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Rect;

struct Size {
    int width, height;
};

std::string Name(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rows (screen y) holding at least two pixels inside `rect` that pass `test`.
struct InkRows {
    int low = -1, high = -1;
    int height() const { return low < 0 ? 0 : high - low + 1; }
};
InkRows Rows(int height, const Rect& rect, const std::function<int(const Rect& row)>& count) {
    InkRows rows;
    const int y0 = std::max(0, static_cast<int>(rect.y));
    const int y1 = std::min(height, static_cast<int>(rect.y + rect.height));
    for (int y = y0; y < y1; ++y) {
        if (count({rect.x, static_cast<float>(y), rect.width, 1.0f}) < 2) continue;
        if (rows.low < 0) rows.low = y;
        rows.high = y;
    }
    return rows;
}
InkRows RowsWithInk(const Picture& p, const Rect& rect, const std::function<bool(Rgb)>& test) {
    return Rows(p.height(), rect, [&](const Rect& row) { return p.Count(row, test); });
}
// Rows where two pictures differ: what one drawn element adds to the screen.
InkRows RowsThatDiffer(const Picture& a, const Picture& b) {
    const Rect all{0, 0, static_cast<float>(a.width()), static_cast<float>(a.height())};
    return Rows(a.height(), all, [&](const Rect& row) { return a.CountDifferent(b, row, 90); });
}

bool WhiteInk(Rgb c) { return c.Luma() > 200; }

class HudPicture : public CourtWindowFixture, public ::testing::WithParamInterface<Size> {
protected:
    HudPicture() {
        window_config_.width = GetParam().width;
        window_config_.height = GetParam().height;
    }

    void Configure(app::AppOptions& options) override { options.game.emulatorDoubleReward = true; }

    void SetUp() override {
        CourtWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(engine().screenWidth(), GetParam().width);
        ASSERT_EQ(engine().screenHeight(), GetParam().height);
        Run(1.5);  // the first ball placed, the information panel shown, the marquee running
    }

    // Every text on screen now: active, drawn, not empty, with its screen rectangle.
    std::vector<std::pair<const engine::Text*, Rect>> ShownTexts() {
        std::vector<std::pair<const engine::Text*, Rect>> out;
        for (const auto& o : engine().scene().objects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* text = o->GetComponent<engine::Text>();
            const auto* rt = o->GetComponent<engine::RectTransform>();
            if (!text || !rt || !text->enabled() || text->text().empty() || text->EffectiveAlpha() <= 0.01f) continue;
            out.emplace_back(text, rt->ScreenRect());
        }
        return out;
    }

    float longerSide() const { return static_cast<float>(std::max(GetParam().width, GetParam().height)); }
};

TEST_P(HudPicture, NoTextBoxOverlapsAnother) {
    const auto texts = ShownTexts();
    ASSERT_GE(texts.size(), 6u) << "the HUD's texts are not on screen";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Rect overlap = Intersection(texts[i].second, texts[j].second);
            EXPECT_LT(overlap.width * overlap.height, 1.0f)
                << texts[i].first->gameObject().name() << " \"" << texts[i].first->text() << "\" overlaps "
                << texts[j].first->gameObject().name() << " \"" << texts[j].first->text() << "\"";
        }
    }
    // Everything but the scrolling marquee stays inside the screen.
    const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (const auto& [text, rect] : texts) {
        if (text->gameObject().name().rfind("DoubleRewardMarquee", 0) == 0) continue;
        const Rect inside = Intersection(rect, screen);
        EXPECT_NEAR(inside.width * inside.height, rect.width * rect.height, 1.0f)
            << text->gameObject().name() << " leaves the screen";
    }
}

TEST_P(HudPicture, BestScoreLineIsReadable) {
    const Picture shot = Shot("best");
    const InkRows best = RowsWithInk(shot, ScreenRectOf("txBestScore"), WhiteInk);
    // "Best: 0": the capital's height, as drawn, against the screen's longer
    // side, the same in portrait and landscape: about 17 px at 540x960.
    EXPECT_GE(static_cast<float>(best.height()), 0.016f * longerSide()) << "the best-score line is too small";
    const InkRows score = RowsWithInk(shot, ScreenRectOf("txScoreOnBoard"), WhiteInk);
    EXPECT_GE(static_cast<float>(score.height()), 0.05f * longerSide()) << "the scoreboard is too small";
}

TEST_P(HudPicture, MarqueeScrollsOnOneLineInItsOwnRow) {
    engine::GameObject* row = engine().scene().Find("MarqueeManager");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->children().empty()) << "no marquee shown in the double-reward period";
    const Rect strip = ScreenRectOf("MarqueeManager");
    engine::Text* text = row->children().front()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->text().empty());
    const float px = static_cast<float>(text->fontSize) * engine().scene().Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();

    for (int sample = 0; sample < 3; ++sample) {
        const Picture shot = Redraw("marquee-" + std::to_string(sample));
        text->SetEnabled(false);
        const Picture without = Redraw("no-marquee-" + std::to_string(sample));
        text->SetEnabled(true);
        const InkRows ink = RowsThatDiffer(shot, without);
        ASSERT_GT(ink.height(), 0) << "the marquee's text is not drawn";
        // One line: the ink is no taller than one line of the font.
        EXPECT_LT(static_cast<float>(ink.height()), 1.3f * px) << "the marquee wraps";
        // Its own row: the ink stays inside the strip, and no other text shares the strip.
        EXPECT_GE(static_cast<float>(ink.low), strip.y - 1);
        EXPECT_LE(static_cast<float>(ink.high), strip.y + strip.height + 1);
        for (const auto& [other, rect] : ShownTexts()) {
            if (other == text) continue;
            const Rect overlap = Intersection(rect, strip);
            EXPECT_LT(overlap.width * overlap.height, 1.0f) << other->gameObject().name() << " is in the marquee's row";
        }
        Run(1.0);
    }
}

TEST_P(HudPicture, TutorialFingerStandsOutWithItsCaptionInBothLanguages) {
    engine::GameObject* finger = engine().scene().Find("TutorialFinger");
    ASSERT_NE(finger, nullptr) << "a first-time player sees no finger";
    engine::GameObject* caption = engine().scene().Find("txSwipeUp");
    ASSERT_NE(caption, nullptr);
    const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (const char* country : {"US", "JP"}) {
        SCOPED_TRACE(country);
        engine().host().queue().Post({"OrvaneFunctionCaller", "setCountry", country});
        Run(engine().FixedFrameTime());
        // The finger slides on, so its boxes are read anew.
        const Rect hand = ScreenRectOf("TutorialFingerHand");
        const Rect words = ScreenRectOf("txSwipeUp");
        const Rect seen = Intersection(words, screen);
        EXPECT_NEAR(seen.width * seen.height, words.width * words.height, 1.0f) << "the caption leaves the screen";
        const std::string& text = caption->GetComponent<engine::Text>()->text();
        EXPECT_EQ(text, std::string(country) == "JP" ? "上にスワイプ" : "Swipe up");
        const Picture with = Redraw(std::string("finger-") + country);
        finger->SetActive(false);
        const Picture without = Redraw(std::string("no-finger-") + country);
        finger->SetActive(true);
        // The hand covers a good part of its box whatever is behind it, and the caption is drawn.
        EXPECT_GT(with.CountDifferent(without, hand, 60), static_cast<int>(hand.width * hand.height * 0.3f));
        EXPECT_GT(with.CountDifferent(without, words, 60), static_cast<int>(words.width * words.height * 0.04f));
        const InkRows ink = RowsWithInk(with, words, WhiteInk);
        EXPECT_GE(static_cast<float>(ink.height()), 0.014f * longerSide()) << "the caption is too small";
    }
}

TEST_P(HudPicture, ARunAboveTheBestShowsNewBestAndMissInsideTheScoreBox) {
    auto* score = ScoreManager::Instance();
    ASSERT_NE(score, nullptr);
    score->AddScore(3);
    Run(0.5);
    score->ResetScore();  // the run ends above the stored best of 0
    Run(0.4);             // past the scoreboard's pop and the banner's scale-in
    auto* board = engine().scene().Find("txScoreOnBoard")->GetComponent<engine::Text>();
    ASSERT_EQ(board->text(), "MISS");
    engine::GameObject* banner = engine().scene().Find("NewBest");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy()) << "no \"New best!\" banner";

    const Picture with = Redraw("miss");
    board->SetEnabled(false);
    const Picture without = Redraw("no-miss");
    board->SetEnabled(true);
    const Rect box = ScreenRectOf("txScoreOnBoard");
    const Rect all{0, 0, static_cast<float>(with.width()), static_cast<float>(with.height())};
    const int drawn = with.CountDifferent(without, all, 90);
    const Rect grown{box.x - 2, box.y - 2, box.width + 4, box.height + 4};
    EXPECT_GT(drawn, 50) << "\"MISS\" is not drawn";
    EXPECT_EQ(with.CountDifferent(without, grown, 90), drawn) << "\"MISS\" spills out of the score box";
    EXPECT_EQ(with.CountDifferent(without, ScreenRectOf("HpPanel"), 90), 0) << "\"MISS\" runs into the HP panel";
    // Still big: "MISS" is shrunk to the box, not to nothing.
    const InkRows ink = RowsThatDiffer(with, without);
    EXPECT_GE(static_cast<float>(ink.height()), 0.03f * longerSide());
}

// The court behind the HUD changes completely (the camera turned to the
// other side of the gym, the ceiling's lamps and the props in other places):
// inside the HUD's panels and plates not a pixel changes, so no prop shows
// through them and the information panel's white title always stands on its
// dark plate, never on a lamp.
TEST_P(HudPicture, TheHudsPanelsHideTheCourtBehindThem) {
    engine::Camera* camera = engine::Camera::main(engine().scene());
    ASSERT_NE(camera, nullptr);
    const Picture before = Redraw("court-ahead");
    const engine::Vec3 euler = camera->transform().eulerAngles();
    camera->transform().SetEulerAngles({euler.x - 35.0f, euler.y + 150.0f, euler.z});
    const Picture turned = Redraw("court-behind");
    const Rect all{0, 0, static_cast<float>(before.width()), static_cast<float>(before.height())};
    ASSERT_GT(before.CountDifferent(turned, all, 30), before.width() * before.height() / 4)
        << "turning the camera did not change the court";
    for (const char* name : {"BallTypePlate", "CourtMapGround", "GemPanel", "HpPanel"}) {
        const Rect r = ScreenRectOf(name);
        ASSERT_GT(r.width * r.height, 100.0f) << name;
        // One pixel in from the edges, where the shape's own smoothing meets the court.
        const Rect inside{r.x + 2, r.y + 2, r.width - 4, r.height - 4};
        EXPECT_EQ(before.CountDifferent(turned, inside, 12), 0) << "the court shows through " << name;
    }
    const InkRows title = RowsWithInk(turned, ScreenRectOf("txBallType"), WhiteInk);
    EXPECT_GE(static_cast<float>(title.height()), 0.01f * longerSide()) << "the ball type is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudPicture,
                         ::testing::Values(Size{540, 960}, Size{720, 1280}, Size{1080, 1920}, Size{960, 540}), Name);

}  // namespace
