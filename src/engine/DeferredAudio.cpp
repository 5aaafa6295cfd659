/*
 * Runs the opener through a future and forwards audio calls once its result is adopted. Until then
 * backend_ is null, and each call tests that to choose between forwarding and remembering or
 * dropping. Poll and Finish both lead to Adopt, which finished_ keeps to a single run.
 */
#include "engine/DeferredAudio.h"

#include "engine/Log.h"

#include <chrono>

namespace engine {

DeferredAudio::DeferredAudio(Opener open)
    : opening_(std::async(std::launch::async, [open = std::move(open)] {
          Opened out;
          out.backend = open(out.why);
          return out;
      })) {}

DeferredAudio::~DeferredAudio() {
    // A device opened but never adopted still closes, on this thread.
    if (opening_.valid()) opening_.get();
}

bool DeferredAudio::Poll(Log& log) {
    if (!finished_ && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Adopt(log);
    return finished_;
}

void DeferredAudio::Finish(Log& log) {
    if (!finished_) Adopt(log);
}

void DeferredAudio::Adopt(Log& log) {
    finished_ = true;
    // Blocks if the worker is still busy, and leaves the future invalid, which is how the
    // destructor knows there is nothing left to collect.
    Opened opened = opening_.get();
    if (!opened.why.empty()) log.Warning(opened.why);
    backend_ = opened.backend ? std::move(opened.backend) : std::make_unique<NullAudioBackend>();
    // The volume is the last one set, even when SetMusicVolume came after PlayMusic.
    if (music_) backend_->PlayMusic(*music_, musicVolume_);
    music_ = nullptr;
}

void DeferredAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (backend_) backend_->PlayOneShot(clip, volume);
}

void DeferredAudio::PlayMusic(const AudioClip& clip, float volume) {
    if (backend_) return backend_->PlayMusic(clip, volume);
    music_ = &clip;
    musicVolume_ = volume;
}

void DeferredAudio::SetMusicVolume(float volume) {
    if (backend_) return backend_->SetMusicVolume(volume);
    musicVolume_ = volume;
}

void DeferredAudio::StopMusic() {
    if (backend_) return backend_->StopMusic();
    music_ = nullptr;
}

}  // namespace engine
