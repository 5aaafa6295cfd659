#pragma once
// An audio backend whose device is opened on a worker thread, so that the
// main thread does not wait on it (opening a device can take a tenth of a
// second, longest when there is none and every driver is tried in turn).
//
// Until the device is adopted the calls go nowhere but the music is
// remembered: the loop last asked for, with its volume, starts on the device
// when it is adopted. One-shots asked for before then are dropped, as a
// device that is still opening would have dropped them. Poll() adopts the
// device if the worker is done (call it once a frame; it never waits);
// Finish() waits for the worker and adopts. Adopting logs the worker's
// message and, when no device could be opened, goes on silently. Every call
// is for the main thread; the worker touches only what its `open` function
// touches. The music clip must outlive its playing, as for any backend.
#include "engine/AudioBackend.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace engine {

class Log;

class DeferredAudio : public AudioBackend {
public:
    // `open` runs on the worker: a backend, or null with a reason in its argument.
    using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& why)>;
    explicit DeferredAudio(Opener open);
    ~DeferredAudio() override;

    // True once the device (or silence) is adopted.
    bool Poll(Log& log);
    void Finish(Log& log);

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

private:
    void Adopt(Log& log);
    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string why;
    };
    std::future<Opened> opening_;
    std::unique_ptr<AudioBackend> backend_;  // set by Finish
    bool finished_ = false;
    const AudioClip* music_ = nullptr;       // asked for before Finish
    float musicVolume_ = 1.0f;
};

}  // namespace engine
