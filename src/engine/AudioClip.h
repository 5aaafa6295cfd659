#pragma once
// Sound data: mono 32-bit float samples. Clips are synthesized in code,
// either up front (`samples` filled by whoever makes the clip) or on first
// use: a clip made by Synthesised() computes its samples the first time
// Samples() is called, once, on whichever thread asks first; a second
// thread asking meanwhile waits for that result. A run that never plays a
// sound (headless) never pays for it. A loop made by SynthesisedLoop can
// also be read as it plays (ReadLoop), so a backend that plays it so never
// holds its whole buffer.
#include "engine/AudioLoopReader.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Made through make_shared (as Synthesised does), a clip can be kept alive
// by what plays straight from its samples (shared_from_this).
struct AudioClip : std::enable_shared_from_this<AudioClip> {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // read through Samples(), which fills them first if need be

    static std::shared_ptr<AudioClip> Synthesised(std::string name, int sampleRate,
                                                  std::function<std::vector<float>()> synthesise);
    // A loop: `synthesise` makes its samples whole, `readLoop` a reader that
    // makes the same ones as they play.
    static std::shared_ptr<AudioClip> SynthesisedLoop(std::string name, int sampleRate,
                                                      std::function<std::vector<float>()> synthesise,
                                                      std::function<std::unique_ptr<AudioLoopReader>()> readLoop);
    // The samples, synthesised first if this clip has not made them yet. Thread safe.
    const std::vector<float>& Samples() const;
    // A reader of the clip played as a loop, from its first sample; null when
    // the clip plays only from its samples. Thread safe.
    std::unique_ptr<AudioLoopReader> ReadLoop() const;
    // Makes ahead what playing the clip takes: its samples, or, for a loop
    // read as it plays, what its reader needs. Thread safe.
    void Prepare() const;
    float seconds() const {
        const auto& s = Samples();
        return sampleRate > 0 ? float(s.size()) / float(sampleRate) : 0.0f;
    }

private:
    struct Pending {
        std::once_flag once;
        std::function<std::vector<float>()> synthesise;
    };
    std::shared_ptr<Pending> pending_;
    std::function<std::unique_ptr<AudioLoopReader>()> readLoop_;
};

}  // namespace engine
