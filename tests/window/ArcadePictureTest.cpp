// The arcade scene on screen: the menu's buttons, the ball hanging under the
// camera mark, the power bar filling in the band's colour during a drag, and
// the countdown in the HUD.
#include "CourtWindowFixture.h"

#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeScene.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

class ArcadePicture : public CourtWindowFixture {
protected:
    void Configure(app::AppOptions& options) override { options.game.scene = "arcade"; }
    void SetUp() override {
        CourtWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gui_ = std::make_unique<engine::ScriptedGui>(engine());
        engine().SetGui(gui_.get());
    }
    void TearDown() override {
        if (gui_) engine().SetGui(nullptr);
    }
    void Press(const std::string& label) {
        gui_->Press(label);
        Run(0.05);
    }
    void StartGame() {
        Run(0.1);
        Press("Start");
        Press("Play");
        Press("TaptoStart");
        Run(0.5);
    }
    std::unique_ptr<engine::ScriptedGui> gui_;
};

TEST_F(ArcadePicture, TheBallHangsUnderTheMarkInView) {
    StartGame();
    engine::GameObject* ball = FlickItemProvider::instance()->mgGeneratedFlickItem;
    ASSERT_NE(ball, nullptr);
    const engine::Camera* camera = engine::Camera::main(engine().scene());
    const Vec3 c = camera->WorldToScreenPoint(ball->transform().position());
    const Picture with = Shot("ball");
    ASSERT_TRUE(with.Contains(Vec2(c)));
    const Rgb at = with.At(Vec2(c));
    EXPECT_GT(at.r, at.g) << at.r << "," << at.g << "," << at.b;
    EXPECT_GT(at.g, at.b);
    ball->SetActive(false);
    const Picture without = Redraw("no-ball");
    const Rect square{c.x - 20, c.y - 20, 40, 40};
    EXPECT_GT(with.CountDifferent(without, square, 60), 800) << "the ball is not where the camera projects it";
}

TEST_F(ArcadePicture, ThePowerBarFillsInTheBandsColourAndTheCountdownShows) {
    StartGame();
    engine::GameObject* bar = engine().scene().Find("PowerBar");
    ASSERT_NE(bar, nullptr);
    const engine::Camera* camera = engine::Camera::main(engine().scene());
    const Picture rest = Shot("rest");
    // Hold a green-band drag on the ball and look before letting go.
    engine::GameObject* ball = FlickItemProvider::instance()->mgGeneratedFlickItem;
    const Vec3 c = camera->WorldToScreenPoint(ball->transform().position());
    auto& input = engine().input();
    input.QueueMouseDown({c.x, c.y});
    Run(0.05);
    const float pixels = FlickHandler::instance()->axisScale > 0
                             ? 20.0f / (FlickHandler::instance()->axisScale * 50.0f) * static_cast<float>(engine().screenHeight())
                             : 0.0f;
    for (int i = 1; i <= 6; ++i) {
        input.QueueMouseMove({c.x, c.y + pixels * static_cast<float>(i) / 6});
        Run(1.0 / 60);
    }
    ASSERT_EQ(FlickHandler::instance()->mswipecolor, FlickHandler::kGreen);
    Run(1.0 / 60);  // the bar shows the tick's value from the next frame
    const Picture held = Redraw("held");
    const Vec3 b = camera->WorldToScreenPoint(bar->transform().position());
    const Rect around{b.x - 15, b.y - 60, 30, 120};
    const int green = held.Count(around, [](Rgb p) { return p.g > 150 && p.r < 100 && p.b < 120; });
    EXPECT_GT(green, 100) << "no green fill in the power bar";
    EXPECT_EQ(rest.Count(around, [](Rgb p) { return p.g > 150 && p.r < 100 && p.b < 120; }), 0);

    const Rect time = ScreenRectOf("TimeText");
    const int ink = held.Count(time, [](Rgb p) { return p.Luma() > 220; });
    EXPECT_GT(ink, 200) << "the countdown's digits are not drawn";
    input.QueueMouseUp();
    Run(0.1);
}

// The menu and the director's screens are drawn by Dear ImGui in the window
// runner: run the binary at each screen size through the selection screen
// (Fireball chosen, then swapped for Homeball), a throw and a pause.
struct Screen {
    int w, h;
};

std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class ArcadeScreens : public testing::TestWithParam<Screen> {};

TEST_P(ArcadeScreens, ButtonsScaleWithTheScreenTheChoiceShowsAndThePauseDims) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const Screen size = GetParam();
    const auto dir = ScratchFolder();
    const float flick = 20.0f / (scenes::ArcadeScene::kLayout.axisScale * 50.0f) * static_cast<float>(size.h);
    std::ofstream(dir / "s.jsonl") << "{\"wait\": 0.2}\n{\"imgui\": \"Start\"}\n{\"wait\": 0.15}\n"
                                   << "{\"imgui\": \"Fireball\"}\n{\"wait\": 0.15}\n{\"imgui\": \"Homeball\"}\n"
                                   << "{\"wait\": 0.15}\n{\"imgui\": \"Play\"}\n{\"wait\": 0.15}\n"
                                   << "{\"imgui\": \"TaptoStart\"}\n{\"wait\": 0.4}\n"
                                   << "{\"flick\": {\"dx\": 0, \"dy\": " << flick << ", \"seconds\": 0.1}}\n"
                                   << "{\"wait\": 0.3}\n{\"imgui\": \"Pause\"}\n{\"wait\": 1}\n";
    const std::string window = std::to_string(size.w) + "x" + std::to_string(size.h);
    // Menu 0.1 s, the choice made 0.6 s, the throw in the air 1.45 s, the pause 1.9 s.
    const SwishResult r =
        RunSwish({"--scene", "arcade", "--window", window, "--prefs", (dir / "p.json").string(), "--script",
                  (dir / "s.jsonl").string(), "--seconds", "2.0", "--screenshot-at", "0.1", (dir / "menu.png").string(),
                  "--screenshot-at", "0.6", (dir / "choice.png").string(), "--screenshot-at", "1.45",
                  (dir / "play.png").string(), "--screenshot-at", "1.9", (dir / "pause.png").string()},
                 dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture menu = Picture::Load((dir / "menu.png").string());
    const Picture choice = Picture::Load((dir / "choice.png").string());
    const Picture play = Picture::Load((dir / "play.png").string());
    const Picture pause = Picture::Load((dir / "pause.png").string());
    ASSERT_EQ(menu.width(), size.w);
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    const float area = w * h;

    // "Start" and "Demo": opaque blue in the middle column, as big a share of the screen at every size.
    const Rect column{w / 3.0f, 0.2f * h, w / 3.0f, 0.45f * h};
    const auto button = [](Rgb p) { return p.b > 110 && p.b > p.r + 60 && p.b > p.g + 30; };
    const float buttons = static_cast<float>(menu.Count(column, button)) / area;
    EXPECT_GT(buttons, 0.02f) << "the menu's buttons are too small for the screen";
    EXPECT_LT(buttons, 0.12f);
    // Their captions: bright ink inside the blue.
    const int ink = menu.Count(column, [](Rgb p) { return p.Luma() > 200; });
    EXPECT_GT(static_cast<float>(ink) / area, 0.001f) << "no caption to read";

    // The chosen power-up's own button is lit; the other one is not.
    const auto chosen = [](Rgb p) { return p.r > 180 && p.g > 80 && p.g < 160 && p.b < 70; };
    const int lit = choice.Count({0, 0, w, h}, chosen);
    EXPECT_GT(static_cast<float>(lit) / area, 0.002f) << "the selected power-up does not show on its button";
    EXPECT_LT(static_cast<float>(lit) / area, 0.08f) << "both power-ups show as selected";

    // The pause dims the court and says "Paused" above the middle.
    const Rect court{0, 0.1f * h, w, 0.45f * h};
    const auto lumaOf = [&](const Picture& p) {
        long sum = 0;
        int n = 0;
        for (float y = court.y; y < court.y + court.height; y += 7)
            for (float x = court.x; x < court.x + court.width; x += 7) {
                sum += p.At({x, y}).Luma();
                ++n;
            }
        return n ? static_cast<double>(sum) / n : 0.0;
    };
    EXPECT_LT(lumaOf(pause), 0.8 * lumaOf(play)) << "the pause does not dim the court";
    // Under the dim only the word itself is still white.
    const Rect word{0.05f * w, 0.6f * h, 0.9f * w, 0.26f * h};
    const auto white = [](Rgb p) { return p.Luma() > 235; };
    EXPECT_GT(static_cast<float>(pause.Count(word, white)) / area, 0.002f) << "no \"Paused\" written over the court";
    if (!HasFailure()) std::filesystem::remove_all(dir);
    else std::printf("pictures kept in %s\n", dir.c_str());
}

// The gui's texture and shader are made with the first widget, inside that
// frame: its menu (the plates behind the title, the buttons, their words)
// is already the one the frames after it show.
TEST_P(ArcadeScreens, TheVeryFirstFrameShowsTheMenuAsTheNextOnesDo) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const Screen size = GetParam();
    const auto dir = ScratchFolder();
    const std::string window = std::to_string(size.w) + "x" + std::to_string(size.h);
    const SwishResult r = RunSwish({"--scene", "arcade", "--window", window, "--prefs", (dir / "p.json").string(),
                                    "--frames", "4", "--screenshot-at", "0", (dir / "first.png").string(),
                                    "--screenshot-at", "0.07", (dir / "third.png").string()},
                                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture first = Picture::Load((dir / "first.png").string());
    const Picture third = Picture::Load((dir / "third.png").string());
    ASSERT_EQ(first.width(), size.w);
    ASSERT_EQ(third.width(), size.w);
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    EXPECT_LT(first.CountDifferent(third, Rect{0, 0, w, h}, 60), size.w * size.h / 200) << "the first frame's menu differs";
    // And the menu is there: the buttons' blue covers a good part of the middle.
    const auto blue = [](Rgb p) { return p.b > p.r + 60 && p.b > 120; };
    EXPECT_GT(first.Count(Rect{0, 0.3f * h, w, 0.4f * h}, blue), size.w * size.h / 100) << "no buttons on the first frame";
    if (!HasFailure()) std::filesystem::remove_all(dir);
    else std::printf("pictures kept in %s\n", dir.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, ArcadeScreens, testing::Values(Screen{540, 960}, Screen{1080, 1920}, Screen{960, 540}),
                         ScreenName);

}  // namespace
