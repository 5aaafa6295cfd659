// Sound through SDL_mixer on SDL's silent "dummy" device, which mixes like a
// real one: one-shots overlap, the music loop keeps its own channel and
// volume, and clips that cannot play are ignored. On SDL's "disk" device,
// which writes the mixed stream to a file, the loudest sums stay under full
// scale.
#include "engine/sdl/SdlMixerAudio.h"

#include "engine/PeakLimiter.h"
#include "presentation/SoundLibrary.h"
#include "window/DiskAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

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

// The samples of a clip, read again and again as it plays.
class RepeatSamples : public engine::AudioLoopReader {
public:
    explicit RepeatSamples(std::vector<float> samples) : samples_(std::move(samples)) {}
    void Read(float* out, std::size_t n) override {
        for (std::size_t k = 0; k < n; ++k, at_ = (at_ + 1) % samples_.size()) out[k] = samples_[at_];
    }

private:
    std::vector<float> samples_;
    std::size_t at_ = 0;
};

// A loop the mixer may make as it plays, the same samples as Tone's.
std::shared_ptr<engine::AudioClip> ReadLoop(const char* name, float seconds) {
    const std::vector<float> samples = Tone(name, seconds).samples;
    return engine::AudioClip::SynthesisedLoop(name, 44100, [samples] { return samples; },
                                              [samples] { return std::make_unique<RepeatSamples>(samples); });
}

TEST_F(SdlMixerAudioTest, MusicKeepsItsOwnChannelAndVolumeUntilStopped) {
    const engine::AudioClip fromSamples = Tone("music", 2.0f);
    const auto madeAsItPlays = ReadLoop("music", 2.0f);
    for (const engine::AudioClip* music : {&fromSamples, static_cast<const engine::AudioClip*>(madeAsItPlays.get())}) {
        SCOPED_TRACE(music == &fromSamples ? "played from its samples" : "made as it plays");
        const engine::AudioClip shot = Tone("shot", 2.0f);
        const int shots = audio_->OneShotsPlaying() + 1;  // the last pass's shot may still play
        audio_->PlayMusic(*music, 0.5f);
        audio_->PlayOneShot(shot, 1.0f);
        EXPECT_TRUE(audio_->MusicPlaying());
        EXPECT_EQ(audio_->OneShotsPlaying(), shots);
        EXPECT_NEAR(audio_->MusicVolume(), 0.5f, 0.01f);
        audio_->SetMusicVolume(0.25f);
        EXPECT_NEAR(audio_->MusicVolume(), 0.25f, 0.01f);
        audio_->PlayMusic(fromSamples, 0.75f);  // replaces the running loop, whichever kind
        audio_->PlayMusic(*music, 0.75f);
        EXPECT_EQ(audio_->OneShotsPlaying(), shots);
        EXPECT_NEAR(audio_->MusicVolume(), 0.75f, 0.01f);
        audio_->StopMusic();
        EXPECT_FALSE(audio_->MusicPlaying());
        EXPECT_EQ(audio_->OneShotsPlaying(), shots);
        audio_->StopMusic();  // stopping what is stopped changes nothing
        EXPECT_FALSE(audio_->MusicPlaying());
    }
    // Made as it plays, the loop's samples are never made whole.
    EXPECT_TRUE(madeAsItPlays->samples.empty());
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

// The mixer's device format is 32-bit float mono, which the disk device
// writes as it comes.
class SdlMixerDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        audio_ = engine::sdl::SdlMixerAudio::Open(why);
        if (!audio_) GTEST_SKIP() << why;
    }
    void TearDown() override { audio_.reset(); }

    // Lets the device write `seconds` of sound (the disk device keeps real
    // time), closes it and returns the largest sample magnitude written.
    float PeakOver(double seconds) {
        const auto samples = static_cast<std::size_t>(seconds * DiskAudio::kRate * DiskAudio::kChannels);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::error_code ec;
        while (std::filesystem::file_size(disk_.file(), ec) < samples * sizeof(float) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio_.reset();
        const std::vector<float> written = disk_.Samples();
        EXPECT_GE(written.size(), samples) << "the disk device wrote too little in 10 s";
        return DiskAudio::Peak(written);
    }

    DiskAudio disk_{"swish-mix-"};
    std::unique_ptr<engine::sdl::SdlMixerAudio> audio_;
};

// The loop's first two bars as the device plays them at full music volume.
TEST_F(SdlMixerDiskTest, TheMusicLoopPlaysWellUnderFullScale) {
    audio_->PlayMusic(*SoundLibrary::GameplayMusic(), 1.0f);
    const float peak = PeakOver(2.0);
    EXPECT_GT(peak, 0.5f * SoundLibrary::kMusicPeak);
    EXPECT_LE(peak, SoundLibrary::kMusicPeak + 0.01f);
}

// The game's effects at their own volumes over the music, and a pile of
// chimes far louder than any throw makes: nothing reaches full scale.
TEST_F(SdlMixerDiskTest, NoSumOfSoundsClips) {
    audio_->PlayMusic(*SoundLibrary::GameplayMusic(), 1.0f);
    struct Shot { SoundLibrary::Clip clip; float volume; int copies; };
    const Shot shots[] = {
        {SoundLibrary::Goal(), 1.0f, 6},  {SoundLibrary::Release(), 0.8f, 2}, {SoundLibrary::Board(), 0.8f, 2},
        {SoundLibrary::Ring(), 0.2f, 2},  {SoundLibrary::FloorBounce(), 0.3f, 2},
    };
    for (const Shot& s : shots)
        for (int i = 0; i < s.copies; ++i) audio_->PlayOneShot(*s.clip, s.volume);
    const float peak = PeakOver(1.0);
    EXPECT_GT(peak, 0.5f);  // the sounds did play
    EXPECT_LE(peak, engine::PeakLimiter::kCeiling + 1e-4f);
}

// A loop made as it plays is written, sample for sample, as the same loop
// played from its samples on the music's channel: every wrap and the
// volume alike. Each stream is compared from its first sound on.
TEST_F(SdlMixerDiskTest, AMusicLoopMadeAsItPlaysSoundsAsItsSamplesDo) {
    const engine::AudioClip fromSamples = Tone("music", 0.15f);  // a wrap every 6615 samples
    const auto madeAsItPlays = ReadLoop("music", 0.15f);
    std::vector<float> written[2];
    for (int kind = 0; kind < 2; ++kind) {
        if (!audio_) {
            std::string why;
            audio_ = engine::sdl::SdlMixerAudio::Open(why);
            ASSERT_NE(audio_, nullptr) << why;
        }
        audio_->PlayMusic(kind == 0 ? fromSamples : *madeAsItPlays, 0.6f);
        PeakOver(0.8);
        written[kind] = disk_.Samples();
        // The tone's first sample is 0, its second the stream's first sound.
        const auto first = std::find_if(written[kind].begin(), written[kind].end(), [](float v) { return v != 0.0f; });
        ASSERT_NE(first, written[kind].end()) << "nothing was heard";
        ASSERT_NE(first, written[kind].begin()) << "the device wrote no silence before the music";
        written[kind].erase(written[kind].begin(), first - 1);
    }
    const std::size_t loops = 4 * fromSamples.samples.size();
    ASSERT_GE(written[0].size(), loops);
    ASSERT_GE(written[1].size(), loops);
    for (std::size_t i = 0; i < loops; ++i)
        ASSERT_EQ(written[1][i], written[0][i]) << "sample " << i << " of the loops";
}

// A clip dropped by its owner while it plays (the mixer plays a shared
// clip's own samples) and one no shared_ptr owns (copied), at the device's
// rate and at half of it (resampled): each is heard at its level after it is gone.
TEST_F(SdlMixerDiskTest, AClipGoneWhileItPlaysIsStillHeard) {
    for (const bool shared : {true, false}) {
        for (const int rate : {DiskAudio::kRate, DiskAudio::kRate / 2}) {
            SCOPED_TRACE(std::string(shared ? "shared" : "unshared") + " clip at " + std::to_string(rate) + " Hz");
            if (!audio_) {
                std::string why;
                audio_ = engine::sdl::SdlMixerAudio::Open(why);
                ASSERT_NE(audio_, nullptr) << why;
            }
            {
                auto owned = std::make_shared<engine::AudioClip>(Tone("gone", 3.0f, rate));
                engine::AudioClip local = Tone("gone", 3.0f, rate);
                audio_->PlayOneShot(shared ? *owned : local, 1.0f);
                // Played from as it is, the clip is kept by the mixer; a copy leaves it alone.
                EXPECT_EQ(owned.use_count(), shared && rate == DiskAudio::kRate ? 2 : 1);
                // Both go here; the mixer overwrites the unshared one's bytes if it still read them.
                local.samples.assign(local.samples.size(), 0.0f);
            }
            const float peak = PeakOver(0.5);
            EXPECT_NEAR(peak, 0.3f, 0.02f);
        }
    }
}

// A second game of the process with sound plays silently (one reason) and
// leaves the first game's sound as it was; once the first is gone the next opens.
TEST_F(SdlMixerAudioTest, ASecondGameWithSoundPlaysSilentlyAndLeavesTheFirstsSound) {
    const engine::AudioClip music = Tone("music", 2.0f);
    audio_->PlayMusic(music, 0.5f);
    std::string why;
    auto second = engine::sdl::SdlMixerAudio::Open(why);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(why.find("another game"), std::string::npos) << why;
    EXPECT_TRUE(audio_->MusicPlaying());
    audio_.reset();
    why.clear();
    audio_ = engine::sdl::SdlMixerAudio::Open(why);
    EXPECT_NE(audio_, nullptr) << why;
}

}  // namespace
