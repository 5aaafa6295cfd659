// Sound through SDL_mixer on SDL's silent "dummy" device, which mixes like a
// real one: one-shots overlap, the music loop keeps its own channel and
// volume, and clips that cannot play are ignored.
#include "engine/sdl/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

engine::AudioClip Tone(const char* name, float seconds, int rate = 44100) {
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = 0.3f * std::sin(0.05f * float(i));
    return clip;
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        audio_ = engine::sdl::SdlMixerAudio::Open(why);
        if (!audio_) GTEST_SKIP() << why;
    }
    void TearDown() override {
        audio_.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<engine::sdl::SdlMixerAudio> audio_;
};

TEST_F(SdlMixerAudioTest, OneShotsOverlapWhateverTheirRate) {
    const engine::AudioClip a = Tone("a", 2.0f);
    const engine::AudioClip b = Tone("b", 2.0f, 22050);  // resampled to the device's rate
    audio_->PlayOneShot(a, 0.5f);
    audio_->PlayOneShot(a, 1.0f);
    audio_->PlayOneShot(b, 2.0f);  // clamped, still plays
    EXPECT_EQ(audio_->OneShotsPlaying(), 3);
    EXPECT_FALSE(audio_->MusicPlaying());
}

TEST_F(SdlMixerAudioTest, MusicKeepsItsOwnChannelAndVolumeUntilStopped) {
    const engine::AudioClip music = Tone("music", 2.0f);
    const engine::AudioClip shot = Tone("shot", 2.0f);
    audio_->PlayMusic(music, 0.5f);
    audio_->PlayOneShot(shot, 1.0f);
    EXPECT_TRUE(audio_->MusicPlaying());
    EXPECT_EQ(audio_->OneShotsPlaying(), 1);
    EXPECT_NEAR(audio_->MusicVolume(), 0.5f, 0.01f);
    audio_->SetMusicVolume(0.25f);
    EXPECT_NEAR(audio_->MusicVolume(), 0.25f, 0.01f);
    audio_->PlayMusic(music, 0.75f);  // replaces the running loop
    EXPECT_EQ(audio_->OneShotsPlaying(), 1);
    EXPECT_NEAR(audio_->MusicVolume(), 0.75f, 0.01f);
    audio_->StopMusic();
    EXPECT_FALSE(audio_->MusicPlaying());
    EXPECT_EQ(audio_->OneShotsPlaying(), 1);
}

TEST_F(SdlMixerAudioTest, ClipsWithoutSoundAreIgnored) {
    engine::AudioClip empty;
    engine::AudioClip noRate = Tone("bad", 0.5f);
    noRate.sampleRate = 0;
    for (const engine::AudioClip* c : {&empty, &noRate}) {
        audio_->PlayOneShot(*c, 1.0f);
        audio_->PlayMusic(*c, 1.0f);
    }
    EXPECT_EQ(audio_->OneShotsPlaying(), 0);
    EXPECT_FALSE(audio_->MusicPlaying());
}

}  // namespace
