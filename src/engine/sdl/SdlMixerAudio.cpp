#include "engine/sdl/SdlMixerAudio.h"

#include "engine/sdl/AlsaLibraryLines.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
constexpr int kOneShotGroup = 1;  // every channel but the music's

// SDL_mixer has one device, one set of channels and one post-mix hook per
// process: a second game with sound while the first plays would take them
// over (and its end would silence the first), so it plays silently instead.
std::atomic<bool> deviceHeld{false};

// Clamps before scaling to SDL's 0 to 128: 0.5 gives 64 and 1.7 gives 128. A negative value must
// not get through, as Mix_Volume takes -1 for a query.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL's reason, and the ALSA library's last line when it wrote any: the
// library's own lines say why its default device is missing.
std::string NoDevice(const char* why, const AlsaLibraryLines& alsa) {
    std::string text = std::string("no audio device (") + why;
    if (!alsa.last().empty()) text += "; ALSA library: " + alsa.last();
    return text + "); playing silently";
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (deviceHeld.exchange(true)) {
        error = "the audio device plays another game of this process; playing silently";
        return nullptr;
    }
    const AlsaLibraryLines alsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = NoDevice(SDL_GetError(), alsa);
        deviceHeld = false;
        return nullptr;
    }
    // Every sound of the game is mono, so the mix is too: SDL spreads it over
    // the device's speakers, and each clip's copy for the mixer is half the
    // size a stereo one would be. The rate may follow the device's.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 1, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        error = NoDevice(Mix_GetError(), alsa);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceHeld = false;
        return nullptr;
    }
    int rate = 44100, channels = 1;
    Uint16 format = AUDIO_F32SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_F32SYS || channels != 1) {
        error = "the audio mixer refused float mono; playing silently";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceHeld = false;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 holds the music loop
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kOneShotGroup);
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio(rate));
    Mix_SetPostMix(&SdlMixerAudio::LimitMix, audio.get());
    return audio;
}

void SdlMixerAudio::LimitMix(void* self, unsigned char* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
    static_cast<SdlMixerAudio*>(self)->limiter_.Process(reinterpret_cast<float*>(stream), frames, 1);
}

// Runs on the audio thread, under the mixer's lock, on the silence each
// block starts as and before any channel: the loop goes in as the music's
// channel would put its samples, at the same volume.
void SdlMixerAudio::MixLoop(void* self, unsigned char* stream, int bytes) {
    auto& audio = *static_cast<SdlMixerAudio*>(self);
    const auto n = static_cast<std::size_t>(bytes) / sizeof(float);
    if (audio.loopBlock_.size() < n) audio.loopBlock_.resize(n);
    audio.loop_->Read(audio.loopBlock_.data(), n);
    SDL_MixAudioFormat(stream, reinterpret_cast<const Uint8*>(audio.loopBlock_.data()), AUDIO_F32SYS,
                       static_cast<Uint32>(n * sizeof(float)), audio.loopVolume_.load());
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceHeld = false;
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
    const std::vector<float>& samples = clip.Samples();
    if (samples.empty() || clip.sampleRate <= 0) return nullptr;
    auto it = chunks_.find(samples.data());
    if (it != chunks_.end() && it->second.sourceSize == samples.size()) return it->second.chunk;
    if (it != chunks_.end()) {
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    Converted c;
    c.sourceSize = samples.size();
    if (clip.sampleRate == rate_) {
        // At the device's rate the mixer plays the clip's own samples, the
        // clip kept alive for it; only a clip nothing shares is copied.
        c.clip = clip.weak_from_this().lock();
        if (!c.clip) c.pcm = samples;
        const std::vector<float>& pcm = c.clip ? samples : c.pcm;
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(pcm.data())),
                                    static_cast<Uint32>(pcm.size() * sizeof(float)));
        if (!c.chunk) return nullptr;
        return chunks_.emplace(samples.data(), std::move(c)).first->second.chunk;
    }
    const double step = double(clip.sampleRate) / double(rate_);
    const auto frames = static_cast<std::size_t>(double(samples.size()) / step);
    c.pcm.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = double(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const float t = static_cast<float>(at - double(k));
        const float a = samples[k];
        const float b = k + 1 < samples.size() ? samples[k + 1] : a;
        c.pcm[i] = std::clamp(a + (b - a) * t, -1.0f, 1.0f);
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                static_cast<Uint32>(c.pcm.size() * sizeof(float)));
    if (!c.chunk) return nullptr;
    // The vector's storage does not move when the entry is moved into the map.
    return chunks_.emplace(samples.data(), std::move(c)).first->second.chunk;
}

void SdlMixerAudio::PlayOneShot(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The volume goes on before the sound starts, so no part of it mixes at another channel's level.
    const int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) return;  // every channel busy: dropped, as a full mixer does
    Mix_Volume(channel, ToMixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerAudio::PlayMusic(const AudioClip& clip, float volume) {
    // A loop that can be made as it plays, at the device's rate, is: the
    // whole loop is never held (a clip at another rate is resampled whole).
    std::unique_ptr<AudioLoopReader> reader = clip.sampleRate == rate_ ? clip.ReadLoop() : nullptr;
    Mix_Chunk* chunk = reader ? nullptr : ChunkFor(clip);
    if (!reader && !chunk) return;
    StopMusic();
    SetMusicVolume(volume);
    if (chunk) {
        Mix_PlayChannel(kMusicChannel, chunk, -1);
        return;
    }
    // Set while no hook runs (setting the hook takes the mixer's lock).
    loop_ = std::move(reader);
    if (loopBlock_.size() < kLoopBlock) loopBlock_.resize(kLoopBlock);
    Mix_HookMusic(&SdlMixerAudio::MixLoop, this);
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    Mix_Volume(kMusicChannel, ToMixVolume(volume));
    loopVolume_ = ToMixVolume(volume);
}

void SdlMixerAudio::StopMusic() {
    // Once the hook is unset (under the mixer's lock) the audio thread reads the loop no more.
    if (loop_) Mix_HookMusic(nullptr, nullptr);
    loop_.reset();
    Mix_HaltChannel(kMusicChannel);
}

int SdlMixerAudio::OneShotsPlaying() const { return Mix_Playing(-1) - (Mix_Playing(kMusicChannel) != 0 ? 1 : 0); }

bool SdlMixerAudio::MusicPlaying() const { return loop_ || Mix_Playing(kMusicChannel) != 0; }

float SdlMixerAudio::MusicVolume() const {
    return static_cast<float>(Mix_Volume(kMusicChannel, -1)) / static_cast<float>(MIX_MAX_VOLUME);
}

}  // namespace engine::sdl
