#pragma once
// Where sound goes: SDL_mixer in a window, the null backend headless (which
// only records). The engine emits the "sound" trace event, not the backend.
#include "engine/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Overlapping one-shot at a volume 0..1 (higher values are clamped).
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // One music loop at a time; Play replaces the running one.
    virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlayMusic(const AudioClip&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
};

}  // namespace engine
