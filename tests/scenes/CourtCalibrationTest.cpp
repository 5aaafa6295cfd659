// The court's calibration against the flight handler's launch table, measured
// with real physics by playing the court through its pointer input: straight
// upward swipes score for every ball type, swipes about 17 degrees off
// vertical miss, every throw is judged within 6 seconds of its launch, and
// no goal is scored by a ball whose centre passed the ring's height outside
// its opening (a false goal), also over random swipes within 20 degrees of
// vertical. scripts/calibrate.sh runs these and prints the rates; its
// --random-throws N measures N random throws instead of the default 1,200.
#include "CourtRun.h"
#include "scenes/CourtGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using scenes::CourtAutoplay;

constexpr std::array<std::uint64_t, 4> kSeeds{11, 23, 37, 41};
constexpr int kPerTypePerSeed = 30;  // 120 throws of each type over the seeds
constexpr int kMaxThrowsPerSeed = 2500;
constexpr double kJudgeWithin = 6.0;
const char* const kTypeNames[4] = {"PerimeterShot", "ThreePointShot", "BigThree", "LogoShot"};
// The ring's opening: inside the tube.
constexpr float kOpening = scenes::CourtGeometry::kRingRadius - scenes::CourtGeometry::kRingTube;

bool FalseGoal(const CourtAutoplay::Throw& t) {
    return t.goal && (t.ringCrossing < 0 || t.ringCrossing > kOpening);
}

struct Tally {
    std::array<int, 4> throws{};
    std::array<int, 4> goals{};
    std::array<int, 2> sides{};  // balls left and right of the straight line
    int falseGoals = 0;
    float widestFalseGoal = 0;
    int unjudged = 0;
    int late = 0;
    double longest = 0;

    void Add(const CourtAutoplay::Throw& t) {
        if (t.ballType < 0 || t.ballType > 3) return;
        ++throws[t.ballType];
        if (t.goal) ++goals[t.ballType];
        if (FalseGoal(t)) {
            ++falseGoals;
            widestFalseGoal = std::max(widestFalseGoal, t.ringCrossing);
        }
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
        std::printf("  false goals (centre outside the ring's opening at its height): %d", falseGoals);
        if (falseGoals) std::printf(", the widest %.2f from the axis", widestFalseGoal);
        std::printf("\n");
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
    EXPECT_EQ(tally.falseGoals, 0);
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

// Swipes at random angles within 20 degrees of vertical (drawn by the test,
// not by the game), over several seeds: some score, some hit the board or
// the rim, and none scores from outside the ring. SWISH_RANDOM_THROWS sets
// the number of throws (scripts/calibrate.sh --random-throws).
TEST(CourtCalibrationTest, RandomSwipesScoreOnlyThroughTheRing) {
    long total = 1200;
    if (const char* n = std::getenv("SWISH_RANDOM_THROWS")) total = std::max(1L, std::strtol(n, nullptr, 10));
    Tally tally;
    long done = 0;
    for (std::size_t k = 0; done < total; ++k) {
        const std::uint64_t seed = kSeeds[k % kSeeds.size()] + 1000 * (k / kSeeds.size());
        CourtRun run(seed);
        std::mt19937 angles(static_cast<std::uint32_t>(seed));
        std::uniform_real_distribution<float> offVertical(-20.0f, 20.0f);
        for (int n = 0; n < 500 && done < total; ++n, ++done) {
            run.player().TopUpHp();
            ASSERT_TRUE(run.player().WaitForBall()) << "seed " << seed << ": no ball after throw " << n;
            const CourtAutoplay::Throw t = run.player().ThrowAt(CourtAutoplay::kStraight + offVertical(angles));
            ASSERT_TRUE(t.launched) << "seed " << seed << ": throw " << n << " not launched";
            tally.Add(t);
        }
    }
    tally.Print(("random swipes within 20 degrees of vertical, " + std::to_string(total) + " throws").c_str());
    int goals = 0;
    for (int g : tally.goals) goals += g;
    EXPECT_GT(goals, total / 10);
    EXPECT_EQ(tally.unjudged, 0);
    EXPECT_EQ(tally.falseGoals, 0);
}
