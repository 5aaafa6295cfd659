// The court's calibration against the flight handler's launch table, measured
// with real physics by playing the court through its pointer input: straight
// upward swipes score for every ball type, swipes about 17 degrees off
// vertical miss, and every throw is judged within 6 seconds of its launch.
// scripts/calibrate.sh runs these and prints the rates.
#include "CourtRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

using scenes::CourtAutoplay;

constexpr std::array<std::uint64_t, 4> kSeeds{11, 23, 37, 41};
constexpr int kPerTypePerSeed = 30;  // 120 throws of each type over the seeds
constexpr int kMaxThrowsPerSeed = 2500;
constexpr double kJudgeWithin = 6.0;
const char* const kTypeNames[4] = {"PerimeterShot", "ThreePointShot", "BigThree", "LogoShot"};

struct Tally {
    std::array<int, 4> throws{};
    std::array<int, 4> goals{};
    std::array<int, 2> sides{};  // balls left and right of the straight line
    int unjudged = 0;
    int late = 0;
    double longest = 0;

    void Add(const CourtAutoplay::Throw& t) {
        if (t.ballType < 0 || t.ballType > 3) return;
        ++throws[t.ballType];
        if (t.goal) ++goals[t.ballType];
        if (t.side != 0) ++sides[t.side < 0 ? 0 : 1];
        if (!t.judged) ++unjudged;
        if (t.flightSeconds > kJudgeWithin) ++late;
        longest = std::max(longest, t.flightSeconds);
    }
    double Rate(int type) const { return throws[type] ? double(goals[type]) / throws[type] : 0.0; }
    void Print(const char* title) const {
        std::printf("%s\n", title);
        for (int i = 0; i < 4; ++i)
            std::printf("  %-15s %4d throws  %4d goals  %6.1f%%\n", kTypeNames[i], throws[i], goals[i],
                        100.0 * Rate(i));
        std::printf("  balls left/right of the line: %d/%d; longest to judgement %.2f s\n", sides[0], sides[1],
                    longest);
    }
};

bool Full(const std::array<int, 4>& counts, int target) {
    for (int c : counts)
        if (c < target) return false;
    return true;
}

// Plays one seed: `aimFor(type)` says at which angle to throw a ball of that
// type; throws continue until every type has `target` measured throws.
template <class Aim>
void Play(std::uint64_t seed, Tally& tally, Aim aimFor) {
    CourtRun run(seed);
    std::array<int, 4> measured{};
    for (int n = 0; n < kMaxThrowsPerSeed && !Full(measured, kPerTypePerSeed); ++n) {
        run.player().TopUpHp();
        ASSERT_TRUE(run.player().WaitForBall()) << "seed " << seed << ": no ball after throw " << n;
        const int type = run.player().WaitingBallType();
        const auto [angle, counts] = aimFor(type, measured[type] < kPerTypePerSeed);
        const CourtAutoplay::Throw t = run.player().ThrowAt(angle);
        ASSERT_TRUE(t.launched) << "seed " << seed << ": throw " << n << " not launched";
        if (!counts) continue;
        ++measured[type];
        tally.Add(t);
    }
    EXPECT_TRUE(Full(measured, kPerTypePerSeed)) << "seed " << seed << " ran out of throws";
}

}  // namespace

TEST(CourtCalibrationTest, StraightSwipesScoreForEveryBallType) {
    Tally tally;
    for (auto seed : kSeeds) Play(seed, tally, [](int, bool) { return std::pair{CourtAutoplay::kStraight, true}; });
    tally.Print("straight upward swipes");
    for (int type = 0; type < 4; ++type) {
        EXPECT_GE(tally.throws[type], 100) << kTypeNames[type];
        EXPECT_GE(tally.Rate(type), 0.95) << kTypeNames[type];
    }
    EXPECT_GT(tally.sides[0], 0);
    EXPECT_GT(tally.sides[1], 0);
    EXPECT_EQ(tally.unjudged, 0);
    EXPECT_EQ(tally.late, 0) << "longest " << tally.longest << " s";
}

// A miss brings back a ball of the same type, so off-vertical throws are
// repeated on a type until it has its share; straight throws move the court
// on to the other types (the logo shot only comes from a score of 16).
TEST(CourtCalibrationTest, SwipesSeventeenDegreesOffVerticalMiss) {
    Tally tally;
    int flip = 0;
    for (auto seed : kSeeds)
        Play(seed, tally, [&flip](int, bool wanted) {
            if (!wanted) return std::pair{CourtAutoplay::kStraight, false};
            const float angle = (flip++ % 2) ? CourtAutoplay::kOffVertical : 180.0f - CourtAutoplay::kOffVertical;
            return std::pair{angle, true};
        });
    tally.Print("swipes 17 degrees off vertical (|dx| = 0.3 dy)");
    for (int type = 0; type < 4; ++type) {
        EXPECT_GE(tally.throws[type], 100) << kTypeNames[type];
        EXPECT_LE(tally.Rate(type), 0.10) << kTypeNames[type];
    }
    EXPECT_EQ(tally.unjudged, 0);
    EXPECT_EQ(tally.late, 0) << "longest " << tally.longest << " s";
}
