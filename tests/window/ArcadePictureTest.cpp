// The arcade scene on screen: the menu's buttons, the ball hanging under the
// camera mark, the power bar filling in the band's colour during a drag, and
// the countdown in the HUD.
#include "CourtWindowFixture.h"

#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/null/ScriptedGui.h"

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

// The menu is drawn by Dear ImGui in the window runner: run the binary.
TEST_F(ArcadePicture, TheMainMenuShowsItsButtons) {
    const auto shot = scratch_ / "menu.png";
    const SwishResult r = RunSwish({"--scene", "arcade", "--prefs", (scratch_ / "p.json").string(), "--seconds", "0.5",
                                    "--screenshot-at", "0.3", shot.string()},
                                   scratch_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture menu = Picture::Load(shot.string());
    ASSERT_GT(menu.width(), 0);
    // The "Start" and "Demo" buttons: ImGui's blue, in the middle column.
    const Rect column{menu.width() / 3.0f, menu.height() * 0.4f, menu.width() / 3.0f, menu.height() * 0.2f};
    const int blue = menu.Count(column, [](Rgb p) { return p.b > 150 && p.b > p.r + 60; });
    EXPECT_GT(blue, 2000);
}

}  // namespace
