/*
 * Builds the presentation objects under a canvas on a test engine and checks how they work
 * together. The constructor installs a recording audio backend, runs the builder and wakes the
 * result, so a test body starts with live objects but before the first frame. The tests then step
 * a frame, call the built managers and read back texts, sounds, preferences or the object tree.
 */
#include "support/EngineFixture.h"

#include "../presentation/RecordingAudio.h"
#include "engine/Text.h"
#include "hostflags/SystemState.h"
#include "presentation/GameSaveManager.h"
#include "presentation/Localization.h"
#include "presentation/Marquee.h"
#include "presentation/MarqueeManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TextToBeLocalized.h"
#include "scenes/PresentationSetup.h"

namespace {

class PresentationSetupTest : public EngineFixture {
protected:
    PresentationSetupTest() {
        auto backend = std::make_unique<RecordingAudio>();
        // The engine takes ownership on the next line, so the raw pointer is taken first; it is
        // good until TearDown destroys the engine.
        audio = backend.get();
        engine().SetAudio(std::move(backend));
        canvas = &scene().CreateObject("Canvas");
        built = scenes::PresentationSetup::Build(engine(), nullptr, *canvas);
        scene().FlushAwake();
    }

    RecordingAudio* audio = nullptr;
    engine::GameObject* canvas = nullptr;
    scenes::PresentationObjects built;
};

TEST_F(PresentationSetupTest, BuildsTheSingletonsItReturns) {
    step();
    EXPECT_EQ(Localization::Instance(), built.localization);
    EXPECT_EQ(SoundManager::Instance(), built.sound);
    EXPECT_EQ(GameSaveManager::Instance(), built.saves);
    EXPECT_EQ(MarqueeManager::Instance(), built.marquee);
    EXPECT_EQ(engine().prefs().GetInt("FirstTime"), 1);
}

TEST_F(PresentationSetupTest, BoundTextsFollowSetCountryInBothLanguages) {
    auto& label = scene().CreateObject("Title", canvas).AddComponent<engine::Text>();
    // Set before FlushAwake, so the component already has its mapping when it wakes.
    label.gameObject().AddComponent<TextToBeLocalized>().indexMapping = StringMapping::NewRecord;
    scene().FlushAwake();
    step();
    built.localization->SetLanguage(Localization::JP);
    // No frame runs between the switch and this check, so SetLanguage itself has to rewrite the
    // bound text.
    EXPECT_EQ(label.text(), "新記録！");
    built.localization->SetLanguage(Localization::EN);
    EXPECT_EQ(label.text(), "New record!");
    ASSERT_NE(built.localization->Picture(SpriteMapping::AskForRewardedVideo), nullptr);
    EXPECT_FALSE(built.localization->Picture(SpriteMapping::AskForRewardedVideo)->caption.empty());
}

TEST_F(PresentationSetupTest, EveryEffectHasItsSynthesizedClip) {
    step();
    SoundManager& sound = *built.sound;
    sound.BallFickingSoundEvent();
    sound.BoardHittingSoundEvent();
    sound.RingHittingSoundEvent();
    sound.BallBounceSoundEvent(1.0f);
    sound.GoalSouneEvent();
    sound.DirectScoreSoundEvent();
    sound.NormalScoreSoundEvent();
    sound.InappPurchaseSoundEvent();
    sound.SessionOverSoundEvent();
    for (int i = 0; i < 4; ++i) sound.CountDownSoundEvent(i);
    sound.ButtonClickSoundEvent();
    sound.PopUpsSoundEvent();
    // Nine single effects, four countdown steps, then click and pop-up: 9 + 4 + 2 = 15. The list
    // is not cleared first, so a stray earlier one-shot fails this too.
    EXPECT_EQ(audio->oneShots.size(), 15u);
    ASSERT_FALSE(audio->music.empty());
    EXPECT_EQ(audio->music.back().clip, "music_menu");
}

TEST_F(PresentationSetupTest, MarqueeAppearsUnderTheCanvasInTheCurrentLanguage) {
    built.localization->SetLanguage(Localization::EN);
    quillfern::core::SystemState::SetDoubleReward(true);
    step();
    Marquee* shown = built.marquee->marquee();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().parent()->parent(), canvas);
    EXPECT_EQ(shown->GetComponent<engine::Text>()->text(),
              built.localization->Text(StringMapping::BonusPeriod));
    // Two empty strings would satisfy the comparison above.
    EXPECT_FALSE(shown->GetComponent<engine::Text>()->text().empty());
}

}  // namespace
