#pragma once
// AudioBackend on SDL2_mixer. The mix is made in 32-bit float mono (every
// sound of the game is mono; SDL spreads it over the speakers), which
// SDL sums without clipping, and a PeakLimiter after the mix keeps the sum
// under full scale before SDL hands it to the device (which may be 16-bit):
// however many sounds overlap, none clips. A clip at the device's rate is
// played from its own samples, the clip kept alive by the backend (a clip
// no shared_ptr owns is copied instead); one at another rate is resampled
// once into a copy. Either is kept while the backend lives, keyed by the
// clip's sample storage. One-shots take any free mixing
// channel at their own volume, set before they start, so they overlap; the
// music loop has a reserved channel of its own, or, for a loop made as it
// plays (AudioClip::ReadLoop), the mixer's music hook, which puts the same
// samples in at the same volume and place in the mix. Open() returns null with one
// line of reason when no audio device can be opened, or while another
// backend of this process holds it (a second game with sound); the caller
// falls back to NullAudioBackend. Main thread only (the limiter runs on SDL's audio
// thread and is touched by nothing else).
#include "engine/AudioBackend.h"
#include "engine/PeakLimiter.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine::sdl {

class SdlMixerAudio : public AudioBackend {
public:
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    // What is sounding now: one-shots still playing, and the music loop.
    int OneShotsPlaying() const;
    bool MusicPlaying() const;
    float MusicVolume() const;

private:
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // played from as it is (at the device's rate)
        std::vector<float> pcm;  // or its copy for the mixer: mono, at the device's rate
        Mix_Chunk* chunk = nullptr;
        std::size_t sourceSize = 0;
    };
    explicit SdlMixerAudio(int rate) : rate_(rate), limiter_(rate) {}
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static void LimitMix(void* self, unsigned char* stream, int bytes);
    static void MixLoop(void* self, unsigned char* stream, int bytes);
    static constexpr std::size_t kLoopBlock = 4096;  // samples; more than a mixing block

    int rate_;
    std::unique_ptr<AudioLoopReader> loop_;  // read by the audio thread while the hook is set
    std::vector<float> loopBlock_;           // the audio thread's
    std::atomic<int> loopVolume_{0};
    PeakLimiter limiter_;
    std::unordered_map<const float*, Converted> chunks_;
};

}  // namespace engine::sdl
