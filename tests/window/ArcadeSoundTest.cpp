// The arcade's sounds as SDL's "disk" device writes them (32-bit float
// mono at 44.1 kHz, in real time): the whole arcade scene, built as the
// game builds it, plays a short game into a real SDL_mixer device over its
// music. The menu's buttons click, the last seconds tick, the end of a game
// with a new best chimes, each of them heard in the stream where the trace
// says it was played, and no sample reaches full scale.
#include "arcade/TimeManaging.h"
#include "arcade/UIManager.h"
#include "engine/AudioBackend.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/PeakLimiter.h"
#include "engine/null/ScriptedGui.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "scenes/ArcadeAutoplay.h"
#include "scenes/ArcadeScene.h"
#include "window/DiskAudio.h"
#include "window/RealTimePace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = DiskAudio::kRate;

class ArcadeSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto audio = engine::sdl::SdlMixerAudio::Open(why);
        if (!audio) GTEST_SKIP() << why;
        pace_.Start();
        engine::EngineConfig config;
        config.seed = 3;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->log().SetEcho(false);
        engine_->SetAudio(std::move(audio));
        engine_->SetClock(engine::MakeVirtualClock(0.0));
        engine_->trace().CaptureToString(&trace_);
        scenes::ArcadeScene::Build(*engine_, {});
        player_ = std::make_unique<scenes::ArcadeAutoplay>(*engine_);
    }
    void TearDown() override {
        player_.reset();
        engine_.reset();
    }
    // Frames at the pace of the sound, for `seconds`, noting where in the
    // stream each sound the game plays begins.
    void RunInRealTime(double seconds) { pace_.Run(*engine_, seconds, [this] { Frame(); }); }
    void Frame() {
        const std::size_t before = trace_.size();
        engine_->Frame(engine_->FixedFrameTime());
        std::istringstream lines(trace_.substr(before));
        for (std::string line; std::getline(lines, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["ev"] == "sound") played_.push_back({e["clip"], disk_.Written()});
        }
    }
    void Press(const std::string& label) {
        player_->gui().Press(label);
        Frame();
        RunInRealTime(0.25);
    }
    struct Played {
        std::string clip;
        std::size_t at;
    };

    DiskAudio disk_{"swish-arcade-sound-"};
    RealTimePace pace_;
    std::string trace_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::ArcadeAutoplay> player_;
    std::vector<Played> played_;
};

TEST_F(ArcadeSoundTest, ClicksTicksAndANewBestAreHeardOverTheMusicAndNothingClips) {
    RunInRealTime(0.3);
    Press("Start");
    Press("Play");
    Press("TaptoStart");
    ASSERT_TRUE(player_->WaitForBall());
    ASSERT_TRUE(player_->Flick({0, player_->PixelsFor(20)}));
    ASSERT_TRUE(player_->Follow().goal);
    // Three and a half seconds left: ticks, then the end with a new best.
    TimeManaging* countdown = TimeManaging::instance();
    ASSERT_NE(countdown, nullptr);
    countdown->_Count = static_cast<float>(engine_->time().time - countdown->_Timer) + 3.5f;
    for (int n = 0; n < 8 * 60 && UIManager::instance()->uistate != UIManager::UIState::GameOverScreen; n += 6)
        RunInRealTime(0.1);
    ASSERT_EQ(UIManager::instance()->uistate, UIManager::UIState::GameOverScreen);
    RunInRealTime(1.2);
    engine_->SetAudio(std::make_unique<engine::NullAudioBackend>());  // closes the device
    std::vector<float> s;
    const std::vector<float> stereo = disk_.Samples();
    for (std::size_t i = 0; i + DiskAudio::kChannels <= stereo.size(); i += DiskAudio::kChannels) s.push_back(stereo[i]);

    const auto count = [&](const std::string& prefix) {
        return std::count_if(played_.begin(), played_.end(),
                             [&](const Played& p) { return p.clip.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("button_click"), 3);
    EXPECT_EQ(count("countdown_"), 4);  // 4 (the clock set to 3.5 s), 3, 2, 1
    EXPECT_EQ(count("inapp_purchase"), 1);
    // Each of them stands out of the music in the 60 ms after it was played
    // (the device runs a little behind the game: look from its start on).
    const auto energy = [&](std::size_t from, std::size_t to) {
        double e = 0;
        to = std::min(to, s.size());
        for (std::size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
        return to > from ? e / double(to - from) : 0.0;
    };
    // The loudest 10 ms of a stretch of the stream.
    const std::size_t ms10 = kRate / 100;
    const auto loudest = [&](std::size_t from, std::size_t to) {
        double e = 0;
        for (std::size_t at = from; at + ms10 <= std::min(to, s.size()); at += ms10 / 2) e = std::max(e, energy(at, at + ms10));
        return e;
    };
    // The music alone, before the first button.
    const auto first = std::min_element(played_.begin(), played_.end(), [](const Played& a, const Played& b) {
        return (a.clip == "button_click" ? a.at : SIZE_MAX) < (b.clip == "button_click" ? b.at : SIZE_MAX);
    });
    ASSERT_NE(first, played_.end());
    const double music = loudest(first->at / 4, first->at);
    for (const Played& p : played_) {
        const bool ours = p.clip == "button_click" || p.clip.rfind("countdown_", 0) == 0 || p.clip == "inapp_purchase";
        if (!ours || p.at + kRate * 2 / 5 > s.size()) continue;
        // The device runs a little behind the game: look from the play on.
        EXPECT_GT(loudest(p.at, p.at + kRate * 2 / 5), 1.5 * music + 1e-5) << p.clip << " is not heard over the music";
    }
    const float peak = DiskAudio::Peak(stereo);
    EXPECT_GT(peak, 0.05f) << "the game made no sound";
    EXPECT_LE(peak, engine::PeakLimiter::kCeiling + 1e-4f);
}

}  // namespace
