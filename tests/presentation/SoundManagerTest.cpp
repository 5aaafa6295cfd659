/*
 * Runs SoundManager against a recording backend and checks which clip arrives there and at what
 * volume. The fixture installs the backend and a save manager first, then builds the manager with
 * separate child sources for effects and music. Most effect checks go through play(), which
 * empties the record, fires one event and returns what arrived. Preferences belong to the engine
 * rather than to the manager, which lets one test build a second manager as if the game had been
 * restarted.
 */
#include "support/EngineFixture.h"

#include "RecordingAudio.h"
#include "engine/AudioSource.h"
#include "presentation/GameSaveManager.h"
#include "presentation/SoundManager.h"

#include <functional>
#include <memory>

namespace {

// Tests tell clips apart by name alone; the samples are there so that the clip is not empty.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.assign(441, 0.1f);
    return c;
}

class SoundManagerTest : public EngineFixture {
protected:
    SoundManagerTest() {
        auto backend = std::make_unique<RecordingAudio>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr. The
        // engine owns the backend from then on, so this pointer is valid only as long as the
        // engine keeps it.
        audio = backend.get();
        engine().SetAudio(std::move(backend));
        make<GameSaveManager>("GameSaveManager");
        sound = &build();
        step();
    }

    SoundManager& build() {
        engine::GameObject& o = scene().CreateObject("SoundManager");
        auto& effects = scene().CreateObject("Effects", &o).AddComponent<engine::AudioSource>();
        auto& music = scene().CreateObject("Music", &o).AddComponent<engine::AudioSource>();
        // The component is added before its fields can be set, so FlushAwake() comes last, once
        // the sources and clips are assigned.
        auto& s = o.AddComponent<SoundManager>();
        s._Audiosource = &effects;
        s._BGAudioSource = &music;
        s._BGUIMusic = Clip("menu");
        s._BallFickingSound = Clip("release");
        s._BoardHittingSound = Clip("board");
        s._RingHittingSound = Clip("ring");
        s._BallBounceSound = Clip("bounce");
        s._goalSound = Clip("goal");
        s._DirectScoreSound = Clip("direct");
        s._NormalScoreSound = Clip("normal");
        s._InappPurchaseSound = Clip("purchase");
        s._SessionOverSound = Clip("over");
        // Two steps, so 0 and 1 are the indexes that have a clip.
        s._CountDownsound = {Clip("count0"), Clip("count1")};
        s._ButtonClickSound = Clip("click");
        s._PopUpsSound = Clip("popup");
        scene().FlushAwake();
        return s;
    }

    // Plays one effect and returns what reached the backend.
    std::vector<RecordingAudio::Play> play(const std::function<void(SoundManager&)>& effect) {
        // Clearing first keeps sounds from earlier calls out of the result, which is returned as a
        // copy and so is unaffected by later plays.
        audio->oneShots.clear();
        effect(*sound);
        return audio->oneShots;
    }

    RecordingAudio* audio = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EffectsPlayTheirClipsAtTheirShareOfTheEffectVolume) {
    struct Case {
        const char* name;
        std::function<void(SoundManager&)> effect;
        const char* clip;
        float atFull;  // volume at effect volume 1.0
        float atHalf;  // after SetSFX(0.5)
    };
    // Each effect has its own share, multiplied by the effect volume: the ring's 0.2 becomes 0.1
    // at half volume. The small ring event plays the bounce clip rather than the ring clip, and
    // the popup stays at 1.0 in both columns.
    const Case cases[] = {
        {"release", [](SoundManager& s) { s.BallFickingSoundEvent(); }, "release", 0.8f, 0.4f},
        {"board", [](SoundManager& s) { s.BoardHittingSoundEvent(); }, "board", 0.8f, 0.4f},
        {"ring", [](SoundManager& s) { s.RingHittingSoundEvent(); }, "ring", 0.2f, 0.1f},
        {"bounce", [](SoundManager& s) { s.BallBounceSoundEvent(0.7f); }, "bounce", 0.7f, 0.35f},
        {"goal", [](SoundManager& s) { s.GoalSouneEvent(); }, "goal", 1.0f, 0.5f},
        {"direct", [](SoundManager& s) { s.DirectScoreSoundEvent(); }, "direct", 0.8f, 0.4f},
        {"normal", [](SoundManager& s) { s.NormalScoreSoundEvent(); }, "normal", 0.8f, 0.4f},
        {"ring small", [](SoundManager& s) { s.RingSmallSoundEvent(); }, "bounce", 0.2f, 0.1f},
        {"purchase", [](SoundManager& s) { s.InappPurchaseSoundEvent(); }, "purchase", 1.0f, 0.5f},
        {"session over", [](SoundManager& s) { s.SessionOverSoundEvent(); }, "over", 1.0f, 0.5f},
        {"countdown", [](SoundManager& s) { s.CountDownSoundEvent(1); }, "count1", 1.0f, 0.5f},
        {"click", [](SoundManager& s) { s.ButtonClickSoundEvent(); }, "click", 1.0f, 0.5f},
        {"popup ignores the effect volume", [](SoundManager& s) { s.PopUpsSoundEvent(); }, "popup", 1.0f, 1.0f},
    };
    for (const float volume : {1.0f, 0.5f}) {
        sound->SetSFX(volume);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(volume));
            const auto played = play(c.effect);
            // Has to be an assertion that stops the test, because played[0] is read next.
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].clip, c.clip);
            // Both volumes are exact in binary, so comparing with == picks the right column.
            EXPECT_FLOAT_EQ(played[0].volume, volume == 1.0f ? c.atFull : c.atHalf);
        }
    }
}

TEST_F(SoundManagerTest, MusicPreferenceSilencesEveryEffectButNotTheMusic) {
    // A value of 1 mutes effects, including the popup that ignores the effect volume, yet the
    // music source still takes a new volume below.
    engine().prefs().SetInt("Music", 1);
    EXPECT_TRUE(play([](SoundManager& s) { s.BallFickingSoundEvent(); }).empty());
    EXPECT_TRUE(play([](SoundManager& s) { s.PopUpsSoundEvent(); }).empty());
    EXPECT_TRUE(play([](SoundManager& s) { s.CountDownSoundEvent(0); }).empty());
    sound->SetMusic(0.6f);
    EXPECT_FLOAT_EQ(sound->_BGAudioSource->volume(), 0.6f);
}

TEST_F(SoundManagerTest, NothingPlaysWithoutAClipOrAtNoVolume) {
    // Removing this one clip silences two events, since the small ring event shares it with the
    // bounce.
    sound->_BallBounceSound = nullptr;
    EXPECT_TRUE(play([](SoundManager& s) { s.RingSmallSoundEvent(); }).empty());
    EXPECT_TRUE(play([](SoundManager& s) { s.BallBounceSoundEvent(0.9f); }).empty());
    sound->_BallBounceSound = Clip("bounce");
    for (const float factor : {0.0f, -0.1f, -0.5f}) {
        SCOPED_TRACE(factor);
        EXPECT_TRUE(play([=](SoundManager& s) { s.BallBounceSoundEvent(factor); }).empty());
    }
    // A share of 1.0 times an effect volume of 0 leaves nothing to play.
    sound->SetSFX(0.0f);
    EXPECT_TRUE(play([](SoundManager& s) { s.GoalSouneEvent(); }).empty());
    for (const int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(play([=](SoundManager& s) { s.CountDownSoundEvent(index); }).empty());
    }
}

TEST_F(SoundManagerTest, VolumesAreStoredButEveryRunStartsAtFullVolume) {
    sound->SetSFX(0.25f);
    sound->SetMusic(0.3f);
    EXPECT_FLOAT_EQ(engine().prefs().GetFloat("SFXValue"), 0.25f);
    EXPECT_FLOAT_EQ(engine().prefs().GetFloat("MusicValue"), 0.3f);
    EXPECT_FLOAT_EQ(sound->_BGAudioSource->volume(), 0.3f);
    // Setting the music volume also logs it. This looks at the last line, so SetMusic() has to be
    // the latest call that logs.
    EXPECT_EQ(logLines().back(), "0.3");

    // The first manager is still in the scene; the new one takes over as the instance.
    SoundManager& restarted = build();
    step();
    EXPECT_EQ(SoundManager::Instance(), &restarted);
    EXPECT_FLOAT_EQ(restarted._BGAudioSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(restarted.effectVolume(), 1.0f);
    // Starting at full volume must not overwrite the stored value, which is still the 0.3 set
    // earlier.
    EXPECT_FLOAT_EQ(engine().prefs().GetFloat("MusicValue"), 0.3f);
}

TEST_F(SoundManagerTest, MenuMusicLoopsFromCreation) {
    ASSERT_FALSE(audio->music.empty());
    EXPECT_EQ(audio->music.back().clip, "menu");
    EXPECT_TRUE(sound->_BGAudioSource->isPlaying());
    EXPECT_TRUE(sound->_BGAudioSource->loop);
}

}  // namespace
