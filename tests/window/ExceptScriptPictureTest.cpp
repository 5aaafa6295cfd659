// What the window shows of the ExceptScript framework in the result-panel
// court: its badge in Japanese, the language its emulator announced, beside
// the court whose texts stay in the court's English; and its HP countdown.
#include "window/CourtWindowFixture.h"

#include "engine/HostMessageRouter.h"
#include "engine/Text.h"
#include "exceptscript/Localization.h"

namespace {

class ExceptScriptPicture : public CourtWindowFixture {
protected:
    void Configure(app::AppOptions& options) override {
        options.game.variant = scenes::Variant::ResultPanel;
        options.game.framework = scenes::Framework::ExceptScript;
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }
    const std::string& TextOf(const char* name) {
        return engine().scene().Find(name)->GetComponent<engine::Text>()->text();
    }
};

// A pixel can't be both red and blue, since red needs r above 150 and blue r below 90. White
// passes neither test, so a white caption adds to no badge's count.
bool IsRed(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 100; }
bool IsBlue(Rgb c) { return c.b > 140 && c.r < 90; }
bool IsInk(Rgb c) { return c.Luma() > 200; }

TEST_F(ExceptScriptPicture, JapaneseBadgeBesideTheEnglishCourt) {
    Run(1.0);
    ASSERT_EQ(TextOf("txBestScore").rfind("Best", 0), 0u) << "the court's texts are English: " << TextOf("txBestScore");
    const engine::Rect badge = ScreenRectOf("JpOnlyBadge");
    ASSERT_GT(badge.width, 0);
    const Picture japanese = Shot("exceptscript-jp");
    // The badge's box is the yardstick: a 90x30 box has area 2700, so over 900 pixels must be red.
    // The slack leaves room for the caption and edges.
    const int area = static_cast<int>(badge.width * badge.height);
    EXPECT_GT(japanese.Count(badge, IsRed), area / 3) << "the Japanese badge is not drawn";
    EXPECT_GT(japanese.Count(badge, IsInk), 20) << "the badge's caption is not drawn";
    EXPECT_EQ(japanese.Count(badge, IsBlue), 0) << "the English badge shows as well";

    // The language changes on the live singleton, so a fresh picture is needed; the badge's box is
    // still the one measured before the switch.
    ExceptScript::Localization::Instance()->setLanguage(0);
    const Picture english = Redraw("exceptscript-en");
    EXPECT_GT(english.Count(badge, IsBlue), area / 3) << "the English badge is not drawn";
    EXPECT_EQ(english.Count(badge, IsRed), 0);
}

TEST_F(ExceptScriptPicture, TheCountdownAppearsWhenAnHpIsSpent) {
    Run(1.0);
    const Picture full = Shot("hp-full");
    engine().host().queue().Post({"ExceptScriptReceiver", "hpNumSync", "9"});
    engine().host().queue().Post({"ExceptScriptReceiver", "hpTimeSync", "180"});
    Run(0.2);
    // 180 seconds would read 03:00; after 0.2 s of running the count is already below that, hence
    // 02:59.
    EXPECT_EQ(TextOf("ExceptScriptCountdown"), "02:59");
    const engine::Rect countdown = ScreenRectOf("ExceptScriptCountdown");
    const Picture spent = Shot("hp-spent");
    // The court may already have bright pixels in this box, so the earlier picture sets the
    // baseline and only the added ink counts.
    EXPECT_GT(spent.Count(countdown, IsInk), full.Count(countdown, IsInk) + 20) << "no countdown drawn";
}

}  // namespace
