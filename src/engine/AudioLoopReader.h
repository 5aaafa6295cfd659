#pragma once
// A looping clip made as it plays, a block at a time, instead of held whole:
// the same samples, in the same order, as the clip's Samples(), back to the
// first after the last, so the loop joins as it does played from its
// buffer. One reader per playing; it is used by one thread at a time (the
// audio thread while it plays).
#include <cstddef>

namespace engine {

class AudioLoopReader {
public:
    virtual ~AudioLoopReader() = default;
    // Writes the loop's next `n` samples to `out`.
    virtual void Read(float* out, std::size_t n) = 0;
};

}  // namespace engine
