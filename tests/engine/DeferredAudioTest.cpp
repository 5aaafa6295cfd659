/*
 * Tests an audio backend whose device is opened by a worker while the game already makes calls.
 * Each test holds the worker at a promise, makes its early calls, then releases it and calls
 * Finish to adopt the result. Early music calls are kept as the latest wanted state, whereas early
 * one-shots are lost. A failed opening is logged with the opener's reason, and later calls are
 * still accepted.
 */
#include "engine/DeferredAudio.h"

#include "engine/Log.h"
#include "presentation/RecordingAudio.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// The worker opens a RecordingAudio (or fails) only when the test lets it.
struct GatedOpen {
    std::promise<void> gate;
    // Written by the worker and not owned here, so tests read it only after Finish.
    RecordingAudio* opened = nullptr;

    engine::DeferredAudio::Opener Opener(bool succeed) {
        // A promise gives out its future once, so call this once per object. Sharing the future
        // makes the returned lambda copyable.
        auto released = gate.get_future().share();
        return [this, released, succeed](std::string& why) -> std::unique_ptr<engine::AudioBackend> {
            released.wait();
            if (!succeed) {
                why = "no audio device (test); playing silently";
                return nullptr;
            }
            auto audio = std::make_unique<RecordingAudio>();
            opened = audio.get();
            return audio;
        };
    }
};

engine::AudioClip Clip(const char* name) {
    engine::AudioClip c;
    c.name = name;
    c.samples.assign(10, 0.0f);
    return c;
}

class DeferredAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.SetEcho(false);
        log_.AddSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    engine::Log log_;
    std::vector<std::string> lines_;
};

TEST_F(DeferredAudioTest, MusicAskedForWhileTheDeviceOpensStartsWhenItIsAdopted) {
    // Declared before audio so that it is destroyed after it, since the opener keeps a pointer to
    // this object.
    GatedOpen open;
    engine::DeferredAudio audio(open.Opener(true));
    const auto menu = Clip("menu"), gameplay = Clip("gameplay"), ring = Clip("ring");
    audio.PlayMusic(menu, 1.0f);
    audio.PlayMusic(gameplay, 0.8f);  // the last loop asked for is the one that plays
    audio.SetMusicVolume(0.5f);
    audio.PlayOneShot(ring, 1.0f);    // no device yet: dropped, as a device still opening would
    EXPECT_FALSE(audio.Poll(log_));   // the worker is held: a frame does not wait for it

    open.gate.set_value();
    audio.Finish(log_);
    ASSERT_NE(open.opened, nullptr);
    ASSERT_EQ(open.opened->music.size(), 1u);
    EXPECT_EQ(open.opened->music[0].clip, "gameplay");
    // The volume set while waiting replaces the 0.8 that the loop was asked for with.
    EXPECT_FLOAT_EQ(open.opened->music[0].volume, 0.5f);
    EXPECT_TRUE(open.opened->oneShots.empty());

    audio.PlayOneShot(ring, 0.2f);  // adopted: calls go straight through
    ASSERT_EQ(open.opened->oneShots.size(), 1u);
    EXPECT_EQ(open.opened->oneShots[0].clip, "ring");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(DeferredAudioTest, StoppedMusicDoesNotStartLater) {
    GatedOpen open;
    engine::DeferredAudio audio(open.Opener(true));
    const auto menu = Clip("menu");
    audio.PlayMusic(menu, 1.0f);
    // Stopping also forgets the remembered loop, so adoption has nothing to start.
    audio.StopMusic();
    open.gate.set_value();
    audio.Finish(log_);
    ASSERT_NE(open.opened, nullptr);
    EXPECT_TRUE(open.opened->music.empty());
}

TEST_F(DeferredAudioTest, NoDeviceLogsOneLineAndPlaysSilently) {
    GatedOpen open;
    engine::DeferredAudio audio(open.Opener(false));
    const auto menu = Clip("menu");
    audio.PlayMusic(menu, 1.0f);
    open.gate.set_value();
    audio.Finish(log_);
    // True means the opening is settled, even without a device. The single line checked below
    // shows that this extra poll does not log the failure again.
    EXPECT_TRUE(audio.Poll(log_));
    audio.PlayOneShot(menu, 1.0f);  // silently, without a crash
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "warning: no audio device (test); playing silently");
}

}  // namespace
