#include "presentation/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

struct Named {
    const char* label;
    SoundLibrary::Clip clip;
};

std::vector<Named> Effects() {
    std::vector<Named> out = {
        {"release", SoundLibrary::Release()},         {"board", SoundLibrary::Board()},
        {"ring", SoundLibrary::Ring()},               {"floor", SoundLibrary::FloorBounce()},
        {"goal", SoundLibrary::Goal()},               {"direct", SoundLibrary::DirectScore()},
        {"normal", SoundLibrary::NormalScore()},      {"purchase", SoundLibrary::InappPurchase()},
        {"session over", SoundLibrary::SessionOver()}, {"click", SoundLibrary::ButtonClick()},
        {"popup", SoundLibrary::PopUp()},
    };
    for (int i = 0; i < SoundLibrary::kCountDownSteps; ++i)
        out.push_back({"countdown", SoundLibrary::CountDown(i)});
    return out;
}

// Returns the clip's peak, which must reach at least `audible`.
float ExpectPlayable(const engine::AudioClip& clip, float audible = 0.3f) {
    EXPECT_EQ(clip.sampleRate, 44100);
    if (clip.Samples().empty()) {
        ADD_FAILURE() << "no samples";
        return 0.0f;
    }
    float peak = 0.0f;
    for (float s : clip.Samples()) {
        EXPECT_TRUE(std::isfinite(s));
        if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, audible);  // not a silent buffer
    // Starts and ends at rest, so neither edge clicks.
    EXPECT_LT(std::fabs(clip.Samples().front()), 0.02f);
    EXPECT_LT(std::fabs(clip.Samples().back()), 0.02f);
    return peak;
}

TEST(SoundLibraryTest, EveryEffectIsShortAudibleAndClickFree) {
    std::set<std::string> names;
    for (const Named& e : Effects()) {
        SCOPED_TRACE(e.label);
        ASSERT_NE(e.clip, nullptr);
        ExpectPlayable(*e.clip);
        EXPECT_LE(e.clip->seconds(), 1.0f);
        names.insert(e.clip->name);
    }
    // The set drops duplicates, so two clips sharing a name make it smaller than the table.
    EXPECT_EQ(names.size(), Effects().size());  // each clip is its own sound
}

TEST(SoundLibraryTest, MusicLoopsJoinWithoutASeam) {
    for (const Named& m : {Named{"menu", SoundLibrary::MenuMusic()}, Named{"gameplay", SoundLibrary::GameplayMusic()}}) {
        SCOPED_TRACE(m.label);
        // Quiet under the effects: a full-volume chime over it keeps headroom.
        EXPECT_NEAR(ExpectPlayable(*m.clip, 0.05f), SoundLibrary::kMusicPeak, 0.01f);
        EXPECT_GE(m.clip->seconds(), 4.0f);
        const auto& s = m.clip->Samples();
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.02f);
    }
}

// Read as it plays, in blocks of any size, each loop is its samples over
// and over, bit for bit, wraps included.
TEST(SoundLibraryTest, MusicLoopsReadAsTheyPlayAreTheirSamples) {
    for (const Named& m : {Named{"menu", SoundLibrary::MenuMusic()}, Named{"gameplay", SoundLibrary::GameplayMusic()}}) {
        SCOPED_TRACE(m.label);
        auto reader = m.clip->ReadLoop();
        ASSERT_NE(reader, nullptr);
        const auto& s = m.clip->Samples();
        const std::size_t total = s.size() * 2 + s.size() / 3;
        std::vector<float> read(total);
        const std::size_t blocks[] = {1, 1024, 333, 65536, 7};
        for (std::size_t at = 0, b = 0; at < total; ++b) {
            const std::size_t n = std::min(blocks[b % std::size(blocks)], total - at);
            reader->Read(read.data() + at, n);
            at += n;
        }
        for (std::size_t i = 0; i < total; ++i) ASSERT_EQ(read[i], s[i % s.size()]) << "sample " << i;
    }
}

TEST(SoundLibraryTest, LastCountdownStepStandsOut) {
    // These are pointers, so the equality checks below ask for the very same clip object, not
    // merely an equal sound.
    const auto tick = SoundLibrary::CountDown(0);
    const auto last = SoundLibrary::CountDown(SoundLibrary::kCountDownSteps - 1);
    EXPECT_GT(last->seconds(), tick->seconds());
    // Out-of-range steps are clamped to the ends, never read past them.
    EXPECT_EQ(SoundLibrary::CountDown(-3), tick);
    EXPECT_EQ(SoundLibrary::CountDown(99), last);
}

}  // namespace
