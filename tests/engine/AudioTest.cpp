// Audio sources: what reaches the backend, and the "sound" trace of each play.
#include "engine/AudioSource.h"
#include "presentation/RecordingAudio.h"
#include "support/EngineFixture.h"

#include <limits>
#include <memory>

namespace {

// The samples are silence: these tests compare clip names and volumes, so only a non-empty buffer
// is needed.
std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->samples.assign(441, 0.0f);
    return c;
}

class AudioTest : public EngineFixture {
protected:
    AudioTest() {
        auto backend = std::make_unique<RecordingAudio>();
        // Taken before the move below, because the engine owns the backend afterwards. The pointer
        // is good only while the engine keeps this backend.
        audio = backend.get();
        engine().SetAudio(std::move(backend));
    }
    RecordingAudio* audio;
};

TEST_F(AudioTest, OneShotVolumeIsClampedAndMatchesTheTrace) {
    auto [o, source] = make<engine::AudioSource>("Sfx");
    source.SetVolume(0.5f);
    struct Case { float scale, expected; };
    // The product of source volume and scale is what gets clamped to 0..1, not the scale alone:
    // 0.5 x 4 = 2 becomes 1, while clamping the scale first would give 0.5. Not-a-number ends as
    // silence.
    const Case cases[] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {4.0f, 1.0f}, {-1.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& k : cases) source.PlayOneShot(Clip("goal"), k.scale);

    const auto sounds = traceEvents("sound");
    ASSERT_EQ(audio->oneShots.size(), std::size(cases));
    ASSERT_EQ(sounds.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(audio->oneShots[i].volume, cases[i].expected);
        EXPECT_EQ(sounds[i]["clip"], "goal");
        EXPECT_FLOAT_EQ(sounds[i]["volume"].get<float>(), audio->oneShots[i].volume);
    }
}

TEST_F(AudioTest, MutedSourceSendsSilence) {
    auto [o, source] = make<engine::AudioSource>("Sfx");
    source.mute = true;
    source.PlayOneShot(Clip("miss"));
    // Muting does not skip the call: the backend still gets one play, at volume 0, and the trace
    // still records it.
    ASSERT_EQ(audio->oneShots.size(), 1u);
    EXPECT_EQ(audio->oneShots[0].volume, 0.0f);
    EXPECT_EQ(traceEvents("sound")[0]["volume"], 0.0);
}

TEST_F(AudioTest, MusicLoopFollowsVolumeAndStopsWithItsObject) {
    auto& o = scene().CreateObject("Music");
    auto& source = o.AddComponent<engine::AudioSource>();
    source.clip = Clip("theme");
    source.loop = true;
    source.playOnAwake = true;
    source.SetVolume(0.8f);
    // The clip, loop flag and volume are set before this call, because waking the source is what
    // starts the music.
    scene().FlushAwake();
    ASSERT_EQ(audio->music.size(), 1u);
    EXPECT_FLOAT_EQ(audio->music[0].volume, 0.8f);
    EXPECT_TRUE(source.isPlaying());
    source.SetVolume(0.2f);
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.2f);
    EXPECT_EQ(traceEvents("sound").size(), 1u);  // a volume change is not a play
}

TEST_F(AudioTest, PlayWithoutAClipIsLoggedNotCrashed) {
    auto [o, source] = make<engine::AudioSource>("Sfx");
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(audio->oneShots.empty());
    EXPECT_FALSE(traceHas("sound"));
    // One line for each of the two refused calls.
    EXPECT_EQ(logLines().size(), 2u);
}

}  // namespace
