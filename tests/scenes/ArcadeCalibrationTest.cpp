// The arcade flick's calibration, measured with real physics by playing the
// arcade scene through its pointer input with the model of a person's flick
// (ArcadeAutoplay::PersonFlick, docs/arcade.md): pressed anywhere within 60%
// of the ball's radius, dragged within ±5 degrees of the line to the hoop,
// over 2 to 12 frames, lengths uniform in each band. At 30 and at 60 frames
// per second alike, green-band flicks score, yellow ones fall short, red
// ones go long, and every ball is thrown and judged within 6 seconds.
// A second measurement throws a person's yellow and red flicks with and
// without a live Homeball, the case the power-up exists for.
//
// SWISH_ARCADE_FLICKS=N measures N flicks per band and frame rate instead
// of the suite's 40; scripts/calibrate.sh prints the rates.
#include "ArcadeRun.h"

#include "arcade/MainGameManager.h"
#include "arcade/PowerUpHandler.h"
#include "arcade/TimeManaging.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kJudgeWithin = 6.0;

struct Band {
    const char* name;
    float minLength, maxLength;
};
// A release below 5 is refused and one above 40 happens by itself, so the
// bands a finger can reach are these.
constexpr std::array<Band, 3> kBands{{{"yellow", 5.0f, 14.99f}, {"green", 15.0f, 24.99f}, {"red", 25.01f, 40.0f}}};

int FlicksPerBand(int suiteDefault) {
    const char* env = std::getenv("SWISH_ARCADE_FLICKS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : suiteDefault;
}

struct Tally {
    std::array<int, 3> throws{}, goals{};
    int refused = 0, unjudged = 0, late = 0;
    double longest = 0;
    double Rate(int b) const { return throws[b] ? double(goals[b]) / throws[b] : 0.0; }
    void Add(int band, const scenes::ArcadeAutoplay::Throw& t) {
        ++throws[band];
        if (t.goal) ++goals[band];
        if (!t.judged) ++unjudged;
        if (t.flightSeconds > kJudgeWithin) ++late;
        longest = std::max(longest, t.flightSeconds);
    }
};

// Starts a game (with `powerUp` selected, if any) whose countdown and
// power-ups never run out.
void StartEndlessGame(ArcadeRun& run, const char* powerUp) {
    auto& player = run.player();
    player.Frame();
    player.Press("Start");
    if (powerUp) player.Press(powerUp);
    player.Press("Play");
    player.Press("TaptoStart");
    ASSERT_TRUE(player.WaitForBall());
    MainGameManager::instance()->_TimeManager = nullptr;  // no further countdowns
    if (TimeManaging* countdown = TimeManaging::instance()) countdown->_Count = 1e6f;
    if (PowerUpHandler* live = PowerUpHandler::instance()) live->_Count = 1e6f;
}

Tally PersonFlicks(std::uint64_t seed, int framesPerSecond, int perBand) {
    Tally tally;
    ArcadeRun run(seed, nullptr, scenes::ArcadeScene::kLayout, framesPerSecond);
    auto& player = run.player();
    StartEndlessGame(run, nullptr);
    engine::Random draws(seed);
    for (int n = 0; n < perBand * 3; ++n) {
        const int band = n % 3;
        if (!player.WaitForBall()) {
            ADD_FAILURE() << framesPerSecond << " fps: no ball for flick " << n;
            break;
        }
        const auto gesture = player.PersonFlick(draws, kBands[band].minLength, kBands[band].maxLength);
        if (!player.Flick(gesture)) {
            ++tally.refused;
            continue;
        }
        tally.Add(band, player.Follow(10.0));
    }
    return tally;
}

TEST(ArcadeCalibrationTest, APersonsGreenFlicksScoreYellowFallShortRedGoLongAtThirtyAndSixtyFps) {
    const int perBand = FlicksPerBand(40);
    for (const int fps : {30, 60}) {
        const Tally tally = PersonFlicks(17, fps, perBand);
        std::printf("a person's flicks at %d fps\n", fps);
        for (int b = 0; b < 3; ++b)
            std::printf("  %-7s %5d throws  %5d goals  %6.1f%%\n", kBands[b].name, tally.throws[b], tally.goals[b],
                        100.0 * tally.Rate(b));
        std::printf("  refused %d, unjudged %d, longest to judgement %.2f s\n", tally.refused, tally.unjudged,
                    tally.longest);
        EXPECT_GE(tally.Rate(1), 0.85) << fps << " fps";
        EXPECT_LE(tally.Rate(0), 0.10) << fps << " fps";
        EXPECT_LE(tally.Rate(2), 0.10) << fps << " fps";
        EXPECT_EQ(tally.refused, 0) << fps << " fps: flicks in the model were not thrown";
        EXPECT_EQ(tally.unjudged, 0) << fps << " fps";
        EXPECT_EQ(tally.late, 0) << fps << " fps, longest " << tally.longest << " s";
    }
}

// A person's yellow and red flicks miss on their own; with a live Homeball
// they are steered in, the case the power-up exists for.
TEST(ArcadeCalibrationTest, AHomeballTurnsAPersonsShortAndLongFlicksIntoGoals) {
    const int perBand = FlicksPerBand(20);
    std::array<double, 2> rates{};
    const std::array<const char*, 2> cases{{nullptr, "Homeball"}};
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Tally tally;
        ArcadeRun run(29);
        auto& player = run.player();
        StartEndlessGame(run, cases[c]);
        engine::Random draws(29);
        for (int n = 0; n < perBand * 2; ++n) {
            const int band = n % 2 ? 2 : 0;
            ASSERT_TRUE(player.WaitForBall()) << "no ball for throw " << n;
            if (!player.Flick(player.PersonFlick(draws, kBands[band].minLength, kBands[band].maxLength))) {
                ++tally.refused;
                continue;
            }
            tally.Add(1, player.Follow(10.0));
        }
        rates[c] = tally.Rate(1);
        std::printf("a person's yellow and red flicks %-17s %4d throws  %4d goals  %6.1f%%  longest %.2f s\n",
                    cases[c] ? "with Homeball" : "without Homeball", tally.throws[1], tally.goals[1],
                    100.0 * rates[c], tally.longest);
        EXPECT_EQ(tally.refused, 0);
        EXPECT_EQ(tally.unjudged, 0);
        EXPECT_EQ(tally.late, 0);
    }
    EXPECT_LE(rates[0], 0.10);
    EXPECT_GE(rates[1], 0.90);
}

}  // namespace
