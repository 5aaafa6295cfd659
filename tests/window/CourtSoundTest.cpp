// The court's sounds as SDL's "disk" device writes them (32-bit float
// mono at 44.1 kHz, in real time): the whole court, built as the game
// builds it, plays into a real SDL_mixer device. A ball dropped through the
// ring's middle (a swish: only the net) and one that rattles in off the rim
// sound measurably apart, a miss sounds, and a fast session of throws over
// the music never clips.
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "engine/AudioBackend.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/PeakLimiter.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "hostflags/SystemState.h"
#include "presentation/SoundManager.h"
#include "scenes/CourtAutoplay.h"
#include "scenes/CourtGeometry.h"
#include "scenes/CourtScene.h"
#include "window/DiskAudio.h"
#include "window/RealTimePace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = DiskAudio::kRate;

// The first channel of the stream (its only one while the mix is mono).
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (std::size_t i = 0; i + DiskAudio::kChannels <= stereo.size(); i += DiskAudio::kChannels) left.push_back(stereo[i]);
    return left;
}

// The strength of one frequency over [begin, end) samples (Goertzel), as an
// amplitude comparable between windows of the same length.
double Tone(const std::vector<float>& s, std::size_t begin, std::size_t end, double hz) {
    end = std::min(end, s.size());
    if (begin >= end) return 0;
    const double w = 2.0 * M_PI * hz / kRate, c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(end - begin);
}

// The first sample at or after `from` louder than `level`, or the end.
std::size_t Onset(const std::vector<float>& s, std::size_t from, float level = 0.02f) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (std::fabs(s[i]) > level) return i;
    return s.size();
}

class CourtSoundTest : public ::testing::Test {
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
        double epoch = 0;
        engine::ParseIso8601("2026-12-23T10:00:00", epoch);
        engine_->SetClock(engine::MakeVirtualClock(epoch));
        engine_->trace().CaptureToString(&trace_);
        scenes::CourtScene::Build(*engine_, {});
        player_ = std::make_unique<scenes::CourtAutoplay>(*engine_);
    }
    void TearDown() override {
        player_.reset();
        engine_.reset();
    }

    // Where the device is now in its stream, in samples.
    std::size_t Now() const { return pace_.Now(kRate); }
    std::size_t Written() const { return disk_.Written(); }
    // Frames at the pace of the sound, for `seconds`.
    void RunInRealTime(double seconds) {
        pace_.Run(*engine_, seconds, [this] { engine_->Frame(engine_->FixedFrameTime()); });
    }
    // Drops the waiting ball from above the ring, `side` metres off its axis,
    // and plays it out; returns the sounds the game played for it.
    std::vector<std::string> Drop(float side) {
        EXPECT_TRUE(player_->WaitForBall());
        engine::GameObject* ball = GameSystem::Instance()->GetBall();
        if (!ball) return {};
        const std::size_t before = trace_.size();
        using C = scenes::CourtGeometry;
        ball->transform().SetPosition(C::kHoopPosition + engine::Vec3{side, C::kRingHeight + 0.8f, 0});
        auto* body = ball->GetComponent<engine::RigidBody>();
        body->SetKinematic(false);
        body->SetUseGravity(true);
        RunInRealTime(1.6);
        std::vector<std::string> clips;
        std::istringstream lines(trace_.substr(before));
        for (std::string line; std::getline(lines, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["ev"] == "sound") clips.push_back(e["clip"]);
        }
        return clips;
    }
    static bool Has(const std::vector<std::string>& clips, const char* name) {
        return std::find(clips.begin(), clips.end(), name) != clips.end();
    }

    DiskAudio disk_{"swish-court-sound-"};
    RealTimePace pace_;
    std::string trace_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::CourtAutoplay> player_;
};

TEST_F(CourtSoundTest, ASwishARimInAndAMissEachSoundTheirOwn) {
    RunInRealTime(0.2);
    SoundManager::Instance()->SetMusic(0.0f);  // after its start: the effects alone in the stream
    RunInRealTime(0.3);
    struct Case { const char* name; float side; std::size_t from = 0; std::vector<std::string> clips; };
    Case cases[] = {{"swish", 0.0f, 0, {}}, {"rim-in", 0.26f, 0, {}}, {"miss", 1.2f, 0, {}}};
    for (Case& c : cases) {
        c.from = Now();
        c.clips = Drop(c.side);
    }
    // The drops did what they stand for.
    EXPECT_TRUE(Has(cases[0].clips, "direct_score") && Has(cases[0].clips, "goal") && !Has(cases[0].clips, "ring"));
    EXPECT_TRUE(Has(cases[1].clips, "ring") && Has(cases[1].clips, "goal") && !Has(cases[1].clips, "direct_score"));
    EXPECT_TRUE(Has(cases[2].clips, "session_over") && !Has(cases[2].clips, "goal"));
    engine_->SetAudio(std::make_unique<engine::NullAudioBackend>());  // closes the device
    const std::vector<float> s = Left(disk_.Samples());

    // The first 50 ms of each case's first sound: the rim's clank (640 Hz)
    // rings out in the rim-in alone, ahead of the chime (1046.5 Hz).
    const auto head = [&](const Case& c) { return Onset(s, c.from > 2048 ? c.from - 2048 : 0); };
    const std::size_t ms50 = kRate / 20;
    const std::size_t swish = head(cases[0]), rim = head(cases[1]), miss = head(cases[2]);
    ASSERT_LT(swish, s.size()) << "the swish is silent";
    ASSERT_LT(rim, s.size()) << "the rim-in is silent";
    ASSERT_LT(miss, s.size()) << "the miss is silent";
    const double rimClank = Tone(s, rim, rim + ms50, 640.0), swishClank = Tone(s, swish, swish + ms50, 640.0);
    EXPECT_GT(rimClank, 0.02);
    EXPECT_GT(rimClank, 5.0 * swishClank) << "the rim-in and the swish start alike";
    EXPECT_LT(Tone(s, rim, rim + ms50, 1046.5), 0.5 * rimClank) << "the chime covers the rim";
    // And loud enough beside the chime that follows it: played at its 0.2
    // against the chime's 1.0, the clank peaks at about 0.28 of the chime (the
    // old rim tone, masked, at 0.20).
    const auto peak = [&](std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
        return p;
    };
    EXPECT_GT(peak(rim, rim + ms50), 0.25f * peak(rim + ms50, rim + kRate)) << "the rim is lost under the chime";
    // The miss: its falling two notes (392 Hz, then 261.6 Hz) within a second.
    double missTone = 0;
    for (std::size_t at = miss; at < miss + kRate; at += ms50) missTone = std::max(missTone, Tone(s, at, at + ms50, 392.0));
    EXPECT_GT(missTone, 0.01) << "the miss plays no miss sound";
}

// The level of the loudest `window` samples from `begin` on (up to `end`), as
// RMS, stepping a fifth of a window at a time.
double LoudestWindow(const std::vector<float>& s, std::size_t begin, std::size_t end, std::size_t window) {
    double best = 0;
    end = std::min(end, s.size());
    for (std::size_t at = begin; at + window <= end; at += window / 5) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return best;
}

// The median RMS of `window`-sample stretches over [begin, end).
double MedianWindow(const std::vector<float>& s, std::size_t begin, std::size_t end, std::size_t window) {
    std::vector<double> levels;
    end = std::min(end, s.size());
    for (std::size_t at = begin; at + window <= end; at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
        levels.push_back(std::sqrt(sum / double(window)));
    }
    if (levels.empty()) return 0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// Each effect at the volume the game plays it with, over the music at the
// volume every run starts with: the loudest 50 ms of the effect (music and
// all) stands at least 10 dB over the median 50 ms of the music alone, so a
// player hears the game over its music.
TEST_F(CourtSoundTest, EveryEffectStandsTenDecibelsOverTheMusic) {
    RunInRealTime(2.0);
    ASSERT_GT(SoundManager::Instance()->musicVolume(), 0.99f);
    SoundManager* sound = SoundManager::Instance();
    struct Effect {
        const char* name;
        void (*play)(SoundManager&);
        std::size_t from = 0;
    };
    Effect effects[] = {
        {"release", [](SoundManager& m) { m.BallFickingSoundEvent(); }},
        {"board", [](SoundManager& m) { m.BoardHittingSoundEvent(); }},
        {"ring", [](SoundManager& m) { m.RingHittingSoundEvent(); }},
        {"first floor bounce", [](SoundManager& m) { m.BallBounceSoundEvent(0.3f); }},
        {"goal", [](SoundManager& m) { m.GoalSouneEvent(); }},
        {"swish", [](SoundManager& m) { m.DirectScoreSoundEvent(); }},
        {"miss", [](SoundManager& m) { m.SessionOverSoundEvent(); }},
        {"button click", [](SoundManager& m) { m.ButtonClickSoundEvent(); }},
    };
    const std::size_t musicTo = Written(), musicFrom = musicTo - kRate * 3 / 2;
    for (Effect& e : effects) {
        e.from = Written();
        e.play(*sound);
        RunInRealTime(1.1);
    }
    engine_->SetAudio(std::make_unique<engine::NullAudioBackend>());
    const std::vector<float> s = Left(disk_.Samples());
    ASSERT_GT(s.size(), musicTo);
    const std::size_t ms50 = kRate / 20;
    const double bed = MedianWindow(s, musicFrom, musicTo, ms50);
    ASSERT_GT(bed, 1e-4) << "the music is silent";
    std::ostringstream figures;
    figures << "music bed " << Db(bed) << " dBFS;";
    for (const Effect& e : effects) {
        const double rise = Db(LoudestWindow(s, e.from, e.from + kRate, ms50)) - Db(bed);
        figures << ' ' << e.name << " +" << rise << " dB;";
        EXPECT_GE(rise, 10.0) << e.name << " is lost in the music";
    }
    RecordProperty("mix", figures.str());
    std::cout << figures.str() << '\n';
}

// Throws as fast as the court allows, over the music at full volume: the
// sounds pile up far more than in play, and still no sample reaches full scale.
TEST_F(CourtSoundTest, NoSampleClipsOverAFastSession) {
    const float angles[] = {90.0f, 84.0f, 73.3f, 95.0f, 90.0f, 120.0f};
    int goals = 0, thrown = 0;
    for (int n = 0; n < 12; ++n) {
        player_->TopUpHp();
        if (!player_->WaitForBall()) break;
        const auto t = player_->ThrowAt(angles[n % 6]);
        thrown += t.launched;
        goals += t.goal;
    }
    EXPECT_GE(thrown, 10);
    EXPECT_GT(goals, 0);
    RunInRealTime(0.8);
    engine_->SetAudio(std::make_unique<engine::NullAudioBackend>());
    const float peak = DiskAudio::Peak(disk_.Samples());
    EXPECT_GT(peak, 0.3f) << "the session made no sound";
    EXPECT_LE(peak, engine::PeakLimiter::kCeiling + 1e-4f);
}

}  // namespace
