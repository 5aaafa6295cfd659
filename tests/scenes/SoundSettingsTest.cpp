// The court's sound button as a player uses it: pressed through the input
// queue, its switches turn the music or the effects off, the choice is
// stored under the sound keys and the next start honours it.
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/SwishProcess.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "presentation/RecordingAudio.h"
#include "presentation/SoundManager.h"
#include "scenes/CourtScene.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// One start of the game on the preference file `prefs`, run for half a second.
class Start {
public:
    // Preferences, audio, clock and trace are all in place before the scene is built, so building
    // and start-up already see the stored settings and whatever they play or trace is captured.
    explicit Start(const std::filesystem::path& prefs) {
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine_->log().SetEcho(false);
        engine_->prefs().Open(prefs.string());
        auto audio = std::make_unique<RecordingAudio>();
        audio_ = audio.get();
        engine_->SetAudio(std::move(audio));
        engine_->SetClock(engine::MakeVirtualClock(1.7e9));
        engine_->trace().CaptureToString(&trace_);
        scenes::CourtScene::Build(*engine_, {});
        engine_->StartUp();
        Play("{\"wait\": 0.5}\n");
    }

    // Runs script lines on the same engine, so a later call continues from the state the earlier
    // one left. A failed ASSERT returns from this function only; the calling test goes on with the
    // failure recorded.
    void Play(const std::string& lines) {
        app::ScenarioScript script;
        app::ScriptError error;
        ASSERT_TRUE(app::ScenarioScript::Parse(lines, script, error)) << error.Describe("script");
        app::ScenarioOptions run;
        run.hostReceiver = "OrvaneFunctionCaller";
        app::ScenarioRunner runner(*engine_, std::move(run));
        ASSERT_TRUE(runner.Run(script, error)) << error.Describe("script");
    }

    // The one-shots the backend got for a goal's sound.
    std::size_t GoalSounds() {
        // Earlier one-shots are dropped so that the count covers just the two calls below: 2 with
        // effects on, 0 with them off.
        audio_->oneShots.clear();
        SoundManager::Instance()->GoalSouneEvent();
        SoundManager::Instance()->PopUpsSoundEvent();
        return audio_->oneShots.size();
    }

    engine::Engine& engine() { return *engine_; }
    RecordingAudio& audio() { return *audio_; }
    std::vector<trace_query::Json> events() const { return trace_query::Parse(trace_); }

private:
    // Declared before engine_, so it is destroyed after the engine that writes into it.
    std::string trace_;
    std::unique_ptr<engine::Engine> engine_;
    // Owned by the engine; valid only while engine_ lives.
    RecordingAudio* audio_ = nullptr;
};

struct Case {
    const char* name;
    const char* clicks;  // script lines after the panel is open
    // The state expected once all the clicks are done, not the switches pressed.
    bool music, effects;
};

class SoundSettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoundSettingsTest, TheSwitchesAreStoredAndHonouredAtTheNextStart) {
    const Case& c = GetParam();
    const auto scratch = ScratchFolder();
    const auto prefs = scratch / "prefs.json";
    {
        // The block ends the first engine before the second one opens the same preference file.
        Start first(prefs);
        EXPECT_FLOAT_EQ(first.audio().musicVolume, 1.0f) << "a first start plays at full volume";
        EXPECT_TRUE(trace_query::Find(first.events(), "sound_settings").empty());
        EXPECT_EQ(trace_query::FindWhere(first.events(), "active", "object", "SoundPanel").size(), 1u)
            << "the panel starts closed";
        // The waits leave time for the panel to open before the first switch is pressed, and for
        // the last press to take effect before the checks.
        first.Play(std::string("{\"click\": \"btSound\"}\n{\"wait\": 0.6}\n") + c.clicks + "{\"wait\": 0.6}\n");
        const auto changes = trace_query::Find(first.events(), "sound_settings");
        ASSERT_FALSE(changes.empty());
        // Only the last event counts: OffAndOnAgain passes through music off before it ends with
        // both on.
        EXPECT_EQ(changes.back()["music"], c.music);
        EXPECT_EQ(changes.back()["effects"], c.effects);
        EXPECT_FLOAT_EQ(first.audio().musicVolume, c.music ? 1.0f : 0.0f);
        EXPECT_EQ(first.GoalSounds(), c.effects ? 2u : 0u);
        EXPECT_FLOAT_EQ(first.engine().prefs().GetFloat("MusicValue"), c.music ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(first.engine().prefs().GetFloat("SFXValue"), c.effects ? 1.0f : 0.0f);
        // Despite its key, this integer follows the effects switch, inverted: EffectsOff stores 1,
        // while MusicOff leaves 0 here and puts 0.0 under MusicValue.
        EXPECT_EQ(first.engine().prefs().GetInt("Music"), c.effects ? 0 : 1);
    }
    // No switch is pressed in this start, so what it plays depends on the stored preferences
    // alone.
    Start next(prefs);
    EXPECT_FLOAT_EQ(next.audio().musicVolume, c.music ? 1.0f : 0.0f);
    EXPECT_EQ(next.GoalSounds(), c.effects ? 2u : 0u);
    std::filesystem::remove_all(scratch);
}

// The cases press each switch alone, both together, and one twice to show that a second press
// undoes the first. The lambda puts the case's name in the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, SoundSettingsTest,
    ::testing::Values(Case{"MusicOff", "{\"click\": \"btMusicSwitch\"}\n", false, true},
                      Case{"EffectsOff", "{\"click\": \"btEffectsSwitch\"}\n", true, false},
                      Case{"BothOff", "{\"click\": \"btMusicSwitch\"}\n{\"wait\": 0.6}\n{\"click\": \"btEffectsSwitch\"}\n",
                           false, false},
                      Case{"OffAndOnAgain",
                           "{\"click\": \"btMusicSwitch\"}\n{\"wait\": 0.6}\n{\"click\": \"btMusicSwitch\"}\n",
                           true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
