/*
 * Checks that a clip built from a generator runs it once, on the first read, even when several
 * threads read together, and that a clip filled by hand is read back unchanged.
 */
#include "engine/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(AudioClipTest, SynthesisedClipMakesItsSamplesOnceWhoeverAsksFirst) {
    std::atomic<int> runs{0};
    auto clip = engine::AudioClip::Synthesised("tone", 8000, [&runs] {
        ++runs;
        return std::vector<float>(800, 0.25f);
    });
    EXPECT_EQ(runs.load(), 0);  // nothing is made until someone plays or reads it

    std::vector<const float*> seen(4, nullptr);
    std::vector<std::thread> readers;
    // Each reader writes only its own slot and the vector is never resized, so no lock is needed.
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = clip->Samples().data(); });
    for (auto& t : readers) t.join();

    EXPECT_EQ(runs.load(), 1);
    for (const float* p : seen) EXPECT_EQ(p, clip->Samples().data());
    // 800 samples at 8000 per second last 0.1 s.
    EXPECT_FLOAT_EQ(clip->seconds(), 0.1f);
    EXPECT_EQ(runs.load(), 1);
}

TEST(AudioClipTest, ClipFilledUpFrontIsReadAsItIs) {
    engine::AudioClip clip;
    clip.sampleRate = 100;
    clip.samples.assign(50, 0.5f);
    EXPECT_EQ(clip.Samples().size(), 50u);
    EXPECT_FLOAT_EQ(clip.seconds(), 0.5f);
}

}  // namespace
