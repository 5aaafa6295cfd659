#pragma once
// A sound source on an object. PlayOneShot plays overlapping effects at
// volume × volumeScale; Play() with loop set plays the clip as the music loop
// at `volume` (SetVolume follows it live). Every play emits "sound" with the
// clip name and the effective volume: the one passed to ctx().audio(),
// clamped to 0..1, and 0 while muted. Play() without loop sends the clip as a
// one-shot; isPlaying() tells whether this source's music loop runs. A play
// without a clip is logged and does nothing. Main thread only.
#include "engine/AudioClip.h"
#include "engine/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float Effective(float scale) const;
    void TraceSound(const AudioClip& c, float volume);
    float volume_ = 1.0f;
    bool playing_ = false;
};

}  // namespace engine
