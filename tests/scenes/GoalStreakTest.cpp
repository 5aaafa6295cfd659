// Goals in a row as a player plays them, with real physics: the third goal
// calls the streak out and sets the ball burning, the heat grows with each
// goal after it, and the miss ends the streak. None of it touches the game:
// the same session without the streak's component traces the same, but for
// the streak's own lines.
#include "CourtRun.h"

#include "court/GameSystem.h"
#include "court/GoalStreak.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/null/NullRenderBackend.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using scenes::CourtAutoplay;

constexpr float kWide = 60.0f;  // far enough off the hoop's line to miss from any spot

float HeatOfTheWaitingBall() {
    engine::GameObject* ball = GameSystem::Instance()->GetBall();
    if (!ball) return -1.0f;
    for (engine::GameObject* child : ball->children())
        if (child->name() == GoalStreak::kHeatName) return child->GetComponent<engine::ParticleSystem>()->ratePerSecond;
    return -1.0f;
}

// Five straight goals, then a miss, then one more goal.
std::string PlaySession(bool streaks, std::vector<float>* heat, std::vector<std::string>* callouts,
                        bool drawn = true) {
    CourtRun run(5);
    if (!drawn) run.engine().SetRenderer(std::make_unique<engine::NullRenderBackend>());
    std::string trace;
    run.engine().trace().CaptureToString(&trace);
    auto* streak = run.engine().scene().Find("StreakLayer")->GetComponent<GoalStreak>();
    if (!streaks) streak->SetEnabled(false);
    auto* text = run.engine().scene().Find("txStreak")->GetComponent<engine::Text>();
    auto& player = run.player();
    const float angles[] = {CourtAutoplay::kStraight, CourtAutoplay::kStraight, CourtAutoplay::kStraight,
                            CourtAutoplay::kStraight, CourtAutoplay::kStraight, kWide, CourtAutoplay::kStraight};
    for (float angle : angles) {
        player.TopUpHp();
        EXPECT_TRUE(player.WaitForBall());
        player.Frame();
        if (heat) heat->push_back(HeatOfTheWaitingBall());
        const auto shot = player.ThrowAt(angle);
        EXPECT_EQ(shot.goal, angle != kWide);
        if (callouts) callouts->push_back(text->gameObject().activeInHierarchy() ? text->text() : "");
    }
    return trace;
}

TEST(GoalStreakTest, TheThirdGoalInARowIsCalledOutTheHeatGrowsAndTheMissEndsIt) {
    std::vector<float> heat;
    std::vector<std::string> callouts;
    const std::string trace = PlaySession(true, &heat, &callouts);
    const std::vector<std::string> expected{"", "", "3 in a row!", "4 in a row!", "5 in a row!", "", ""};
    EXPECT_EQ(callouts, expected);
    // Before each throw: cold for the first three, then hotter with each goal, cold again after the miss.
    ASSERT_EQ(heat.size(), 7u);
    EXPECT_EQ(heat[0], 0.0f);
    EXPECT_EQ(heat[2], 0.0f);
    EXPECT_GT(heat[3], 0.0f);
    EXPECT_GT(heat[4], heat[3]);
    EXPECT_GT(heat[5], heat[4]);
    EXPECT_EQ(heat[6], 0.0f);
    std::vector<int> counts;
    for (const auto& e : trace_query::Find(trace_query::Parse(trace), "streak")) counts.push_back(e["count"]);
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 5, 0}));
}

// Every line but the streak's own: its event, its call-out's text and
// activation, and its sound.
std::string WithoutTheStreak(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"streak\"") != std::string::npos || line.find("txStreak") != std::string::npos ||
            line.find("normal_score") != std::string::npos)
            continue;
        out += line + '\n';
    }
    return out;
}

// Headless: the same call-outs and the same trace, but the heat's particles
// are never made, so it is never lit.
TEST(GoalStreakTest, WhereNothingIsDrawnTheStreakIsCalledOutAndNothingBurns) {
    std::vector<float> drawnHeat, heat;
    std::vector<std::string> drawnCallouts, callouts;
    const std::string drawn = PlaySession(true, &drawnHeat, &drawnCallouts);
    const std::string headless = PlaySession(true, &heat, &callouts, false);
    EXPECT_EQ(callouts, drawnCallouts);
    EXPECT_EQ(heat, std::vector<float>(drawnHeat.size(), 0.0f));
    EXPECT_EQ(headless, drawn);
}

TEST(GoalStreakTest, TheGameTracesTheSameWithOrWithoutIt) {
    const std::string with = PlaySession(true, nullptr, nullptr);
    const std::string without = PlaySession(false, nullptr, nullptr);
    EXPECT_NE(with, without);
    EXPECT_EQ(WithoutTheStreak(with), without);
}

}  // namespace
