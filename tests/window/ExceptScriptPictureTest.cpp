// What the window shows of the ExceptScript framework in the result-panel
// court: its badge in Japanese, the language its emulator announced, beside
// the court whose texts stay in the court's English; and its HP countdown.
#include "window/CourtWindowFixture.h"

#include "app/WindowedGame.h"
#include "court/TutorialManager.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "exceptscript/DeveloperPanel.h"

#include "engine/HostMessageRouter.h"
#include "engine/Text.h"
#include "exceptscript/Localization.h"

namespace {

class ExceptScriptPicture : public CourtWindowFixture {
protected:
    // SetUp calls this just before it starts the session, so the court is built with these
    // settings from its first frame.
    void Configure(app::AppOptions& options) override {
        options.game.variant = scenes::Variant::ResultPanel;
        options.game.framework = scenes::Framework::ExceptScript;
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }
    // The named object must exist and carry a Text, since both lookups are dereferenced directly.
    const std::string& TextOf(const char* name) {
        return engine().scene().Find(name)->GetComponent<engine::Text>()->text();
    }
};

// No pixel is both red and blue, as one needs r above 150 and the other r below 90, so the counts
// tell the two badges apart.
bool IsRed(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 100; }
bool IsBlue(Rgb c) { return c.b > 140 && c.r < 90; }
bool IsInk(Rgb c) { return c.Luma() > 200; }

TEST_F(ExceptScriptPicture, JapaneseBadgeBesideTheEnglishCourt) {
    Run(1.0);
    ASSERT_EQ(TextOf("txBestScore").rfind("Best", 0), 0u) << "the court's texts are English: " << TextOf("txBestScore");
    const engine::Rect badge = ScreenRectOf("JpOnlyBadge");
    ASSERT_GT(badge.width, 0);
    const Picture japanese = Shot("exceptscript-jp");
    // A third of this area must have the badge's colour, which leaves room for the caption: a
    // 90x30 badge has 2700 pixels and needs more than 900.
    const int area = static_cast<int>(badge.width * badge.height);
    EXPECT_GT(japanese.Count(badge, IsRed), area / 3) << "the Japanese badge is not drawn";
    EXPECT_GT(japanese.Count(badge, IsInk), 20) << "the badge's caption is not drawn";
    EXPECT_EQ(japanese.Count(badge, IsBlue), 0) << "the English badge shows as well";

    // Redraw renders without playing a frame, so the switch to English has to show without any
    // game time passing.
    ExceptScript::Localization::Instance()->setLanguage(0);
    const Picture english = Redraw("exceptscript-en");
    EXPECT_GT(english.Count(badge, IsBlue), area / 3) << "the English badge is not drawn";
    EXPECT_EQ(english.Count(badge, IsRed), 0);
}

TEST_F(ExceptScriptPicture, TheCountdownAppearsWhenAnHpIsSpent) {
    Run(1.0);
    // The baseline: bright court pixels already inside the countdown's rectangle are counted here
    // too, so the comparison at the end measures only what was added.
    const Picture full = Shot("hp-full");
    engine().host().queue().Post({"ExceptScriptReceiver", "hpNumSync", "9"});
    engine().host().queue().Post({"ExceptScriptReceiver", "hpTimeSync", "180"});
    // These frames deliver the two posted messages and take the countdown just below 180 seconds:
    // 179 whole seconds are 2 * 60 + 59, hence 02:59.
    Run(0.2);
    EXPECT_EQ(TextOf("ExceptScriptCountdown"), "02:59");
    const engine::Rect countdown = ScreenRectOf("ExceptScriptCountdown");
    const Picture spent = Shot("hp-spent");
    EXPECT_GT(spent.Count(countdown, IsInk), full.Count(countdown, IsInk) + 20) << "no countdown drawn";
}

}  // namespace

namespace {

// The developer panel's buttons as the window draws them (Dear ImGui over
// the game's picture): the tutorial hand sliding up from the ball passes
// under them, and neither it nor the court shows through a button.
TEST(ExceptScriptDeveloperPanel, NothingOfTheCourtShowsThroughItsButtons) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    engine::sdl::WindowConfig config;
    config.width = 540;
    config.height = 960;
    config.vsync = false;
    std::string why;
    auto window = engine::sdl::SdlWindow::Open(config, why);
    if (!window) GTEST_SKIP() << why;
    app::AppOptions options;
    window->DrawableSize(options.screen.width, options.screen.height);
    options.prefsPath = (scratch / "prefs.json").string();
    options.seed = 11;
    options.game.framework = scenes::Framework::ExceptScript;
    {
        // The inner block ends the session while the window is still open, and before the scratch
        // folder holding its prefs file is removed.
        auto session = app::GameSession::Start(options, engine::MakeVirtualClock(1.7e9), why);
        ASSERT_TRUE(session) << why;
        engine::Engine& engine = session->engine();
        auto game = app::WindowedGame::Install(engine, *window, nullptr, 0, why);
        ASSERT_TRUE(game) << why;
        engine.StartUp();
        const float dt = engine.FixedFrameTime();
        for (int i = 0; i < 45; ++i) game->Frame(dt);

        TutorialManager* tutorial = TutorialManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        engine::GameObject* finger = tutorial->Finger();
        ASSERT_NE(finger, nullptr) << "a first-time player sees no finger";
        tutorial->SetEnabled(false);  // the finger stays where it is put
        const auto w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
        const auto buttons = ExceptScript::DeveloperPanel::Buttons(w, h);
        ASSERT_FALSE(buttons.empty());
        // The hand over the middle of the rows, as it is halfway up its slide.
        const engine::Rect top = buttons.front().rect, bottom = buttons.back().rect;
        // Halfway between the first button's y plus height and the last one's y: with 600 + 40 and
        // 400 this gives 520, the centre of the stack.
        const engine::Vec2 middle{w * 0.5f, (top.y + top.height + bottom.y) * 0.5f};
        auto* handRect = engine.scene().Find("TutorialFingerHand")->GetComponent<engine::RectTransform>();
        const engine::Rect hand = handRect->ScreenRect();
        const float scale = engine.scene().Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
        const engine::Vec3 at = finger->transform().localPosition();
        // The offset from the hand's centre to the target is in screen pixels, while the local
        // position is in canvas units, hence the division: at a scale of 0.5, a hand 100 pixels
        // off moves 200 units. The finger is what moves, and the hand has to follow it.
        finger->transform().SetLocalPosition({at.x + (middle.x - hand.x - hand.width * 0.5f) / scale,
                                              at.y + (middle.y - hand.y - hand.height * 0.5f) / scale, at.z});

        // Each shot plays one more frame first, so a change made to the scene since the last shot
        // is in the picture. The game's own renderer takes it, with the panel drawn in.
        const auto shot = [&](const char* name) {
            game->Frame(dt);
            const auto path = scratch / (std::string(name) + ".png");
            EXPECT_TRUE(game->renderer().Screenshot(path.string()));
            return Picture::Load(path.string());
        };
        const Picture with = shot("with-finger");
        finger->SetActive(false);
        const Picture without = shot("without-finger");
        // Measured again because the earlier rectangle dates from before the move; this one is
        // where the hand stood in the first picture.
        const engine::Rect moved = handRect->ScreenRect();
        const engine::Rect all{0, 0, w, h};
        // Its lower part hangs out under the rows.
        ASSERT_GT(with.CountDifferent(without, all, 60), 20) << "the finger is not drawn at all";
        int covered = 0;
        for (const auto& button : buttons) {
            const engine::Rect& r = button.rect;
            // Two pixels are left out on each side, so the button's border does not count: a
            // 100x40 button is compared over 96x36.
            const engine::Rect inside{r.x + 2, r.y + 2, r.width - 4, r.height - 4};
            EXPECT_EQ(with.CountDifferent(without, inside, 12), 0) << "the finger shows over \"" << button.label << '"';
            // The comparisons are strict, so rectangles that only touch do not overlap: a hand
            // ending at x = 100 misses a button starting there.
            const bool overlaps = moved.x < r.x + r.width && r.x < moved.x + moved.width && moved.y < r.y + r.height &&
                                  r.y < moved.y + moved.height;
            covered += overlaps;
        }
        // Without this check the test would also pass with the hand beside the buttons, where the
        // two pictures agree inside each button anyway.
        EXPECT_GT(covered, 0) << "the finger was not put under any button";
        // The game was installed on the session's engine, so it goes while that engine still
        // exists.
        game.reset();
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
