// The arcade flick's calibration, measured with real physics by playing the
// arcade scene through its pointer input from varied ball positions (the
// camera mark moved and turned to the hoop between throws): green-band
// flicks released over the hoop score, yellow-band flicks fall short,
// red-band flicks go long over the board, and every thrown ball is judged
// within 6 seconds. A second measurement throws green flicks that leave the
// line (dragged a little sideways) with and without a live Homeball, the
// case the power-up exists for. scripts/calibrate.sh prints the rates.
#include "ArcadeRun.h"

#include "arcade/MainGameManager.h"
#include "arcade/PowerUpHandler.h"
#include "arcade/TimeManaging.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::uint64_t, 4> kSeeds{11, 23, 37, 41};
constexpr int kPerBandPerSeed = 25;
constexpr double kJudgeWithin = 6.0;

struct Band {
    const char* name;
    float minLength, maxLength;
};
constexpr std::array<Band, 3> kBands{{{"yellow", 6, 14}, {"green", 16, 24}, {"red", 27, 38}}};

// Ball positions: the mark at 4.5 to 5.5 units from the hoop's axis, up to 15
// degrees to either side, at three heights.
engine::Vec3 MarkFor(int n) {
    const float distances[4] = {4.5f, 5.0f, 5.5f, 5.0f};
    const float sides[5] = {-15, -8, 0, 8, 15};
    const float heights[3] = {1.9f, 2.0f, 2.1f};
    const float a = sides[n % 5] * engine::kPi / 180.0f;
    const float d = distances[(n / 5) % 4];
    return {d * std::sin(a), heights[(n / 3) % 3], -d * std::cos(a)};
}

struct Tally {
    std::array<int, 3> throws{}, goals{};
    int unjudged = 0, late = 0;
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

TEST(ArcadeCalibrationTest, GreenScoresYellowFallsShortRedGoesLongEveryBallJudged) {
    Tally tally;
    for (auto seed : kSeeds) {
        ArcadeRun run(seed);
        auto& player = run.player();
        StartEndlessGame(run, nullptr);
        engine::Random lengths(seed);
        for (int n = 0; n < kPerBandPerSeed * 3; ++n) {
            const int band = n % 3;
            const float length = lengths.Range(kBands[band].minLength, kBands[band].maxLength);
            ASSERT_TRUE(player.WaitForBall()) << "seed " << seed << ": no ball for throw " << n;
            ASSERT_TRUE(player.Flick({0, player.PixelsFor(length)})) << "seed " << seed << " throw " << n;
            tally.Add(band, player.Follow(10.0));
            scenes::ArcadeScene::PlaceMark(run.engine(), MarkFor(n + static_cast<int>(seed)));
        }
    }
    std::printf("arcade flicks released over the hoop, %zu seeds\n", kSeeds.size());
    for (int b = 0; b < 3; ++b)
        std::printf("  %-7s %4d throws  %4d goals  %6.1f%%\n", kBands[b].name, tally.throws[b], tally.goals[b],
                    100.0 * tally.Rate(b));
    std::printf("  longest to judgement %.2f s\n", tally.longest);
    EXPECT_GE(tally.Rate(1), 0.90);
    EXPECT_LE(tally.Rate(0), 0.10);
    EXPECT_LE(tally.Rate(2), 0.30);
    EXPECT_EQ(tally.unjudged, 0);
    EXPECT_EQ(tally.late, 0) << "longest " << tally.longest << " s";
}

// Green flicks whose drag ends 2 to 4.5 units to one side (the sideways
// limit is 5): off the line to the hoop, they mostly miss on their own; a
// live Homeball steers them in.
TEST(ArcadeCalibrationTest, AHomeballTurnsGreenFlicksOffTheLineIntoGoals) {
    struct Case {
        const char* powerUp;
        const char* name;
    };
    constexpr int kPerSeed = 20;
    std::array<double, 2> rates{};
    const std::array<Case, 2> cases{{{nullptr, "without Homeball"}, {"Homeball", "with Homeball"}}};
    std::printf("green flicks off the line, %zu seeds\n", kSeeds.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Tally tally;
        for (auto seed : kSeeds) {
            ArcadeRun run(seed);
            auto& player = run.player();
            StartEndlessGame(run, cases[c].powerUp);
            engine::Random draws(seed);
            for (int n = 0; n < kPerSeed; ++n) {
                const float length = draws.Range(17.0f, 23.0f);
                const float side = (n % 2 ? -1.0f : 1.0f) * draws.Range(2.0f, 4.5f);
                ASSERT_TRUE(player.WaitForBall()) << "seed " << seed << ": no ball for throw " << n;
                ASSERT_TRUE(player.Flick({player.PixelsFor(side), player.PixelsFor(length)}))
                    << "seed " << seed << " throw " << n;
                tally.Add(1, player.Follow(10.0));
                scenes::ArcadeScene::PlaceMark(run.engine(), MarkFor(n + static_cast<int>(seed)));
            }
        }
        rates[c] = tally.Rate(1);
        std::printf("  %-17s %4d throws  %4d goals  %6.1f%%  longest %.2f s\n", cases[c].name, tally.throws[1],
                    tally.goals[1], 100.0 * rates[c], tally.longest);
        EXPECT_EQ(tally.unjudged, 0) << cases[c].name;
        EXPECT_EQ(tally.late, 0) << cases[c].name;
    }
    EXPECT_LE(rates[0], 0.5);
    EXPECT_GE(rates[1], 0.9);
}

}  // namespace
