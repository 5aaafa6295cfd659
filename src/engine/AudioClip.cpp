/*
 * Builds clips whose samples are computed on first use. The factories only store functions; the
 * work runs when Samples(), Prepare() or ReadLoop() is called. A clip made without them has no
 * pending_, so Samples() returns what its maker put in samples.
 */
#include "engine/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Synthesised(std::string name, int sampleRate,
                                                  std::function<std::vector<float>()> synthesise) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->pending_ = std::make_shared<Pending>();
    clip->pending_->synthesise = std::move(synthesise);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::SynthesisedLoop(std::string name, int sampleRate,
                                                      std::function<std::vector<float>()> synthesise,
                                                      std::function<std::unique_ptr<AudioLoopReader>()> readLoop) {
    auto clip = Synthesised(std::move(name), sampleRate, std::move(synthesise));
    clip->readLoop_ = std::move(readLoop);
    return clip;
}

std::unique_ptr<AudioLoopReader> AudioClip::ReadLoop() const { return readLoop_ ? readLoop_() : nullptr; }

void AudioClip::Prepare() const {
    // The reader is dropped at once; Samples() is not called here, so this path does not fill the
    // samples.
    if (readLoop_) readLoop_();
    else Samples();
}

const std::vector<float>& AudioClip::Samples() const {
    if (pending_) {
        // Clips are made non-const (make_shared above) and only handed out as
        // const, so filling the samples once here writes to no const object.
        std::call_once(pending_->once, [this] {
            auto& self = const_cast<AudioClip&>(*this);
            self.samples = pending_->synthesise();
            // Cleared only after success: if synthesise throws, call_once lets the next caller try
            // again with the function still there.
            pending_->synthesise = nullptr;
        });
    }
    return samples;
}

}  // namespace engine
