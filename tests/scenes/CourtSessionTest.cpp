// Long headless sessions of the classic court, played through the pointer
// input with real physics and the host emulator: every launched ball is
// judged, the next ball always comes, and nothing is left behind.
#include "CourtRun.h"

#include "court/FlickItemHandler.h"
#include "court/GameSystem.h"
#include "court/ScoreManager.h"
#include "court/TouchManager.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scenes::CourtAutoplay;

int LiveBalls(engine::Engine& e) {
    int n = 0;
    for (auto& o : e.scene().objects())
        if (o->CompareTag("Ball") && !o->destroyPending()) ++n;
    return n;
}

int LogCount(const std::string& trace, const char* text) {
    const std::string needle = std::string("\"ev\":\"log\",\"text\":\"") + text + "\"";
    int n = 0;
    for (auto at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1)) ++n;
    return n;
}

TEST(CourtSessionTest, TwoHundredAndFortyThrowsAreEachJudgedAndTheCourtNeverStalls) {
    CourtRun run(5);
    std::string trace;
    run.engine().trace().CaptureToString(&trace);
    auto& player = run.player();
    // Straight, slightly off, well off, flat and sideways swipes, in turn.
    const float angles[] = {CourtAutoplay::kStraight, 84.0f, CourtAutoplay::kOffVertical, 95.0f,
                            180.0f - CourtAutoplay::kOffVertical, 60.0f, 90.0f, 125.0f};
    int launched = 0, goals = 0;
    for (int n = 0; n < 240; ++n) {
        player.TopUpHp();
        ASSERT_TRUE(player.WaitForBall()) << "no ball to throw after throw " << n;
        ASSERT_TRUE(TouchManager::Instance()->isEnabled());
        const auto t = player.ThrowAt(angles[n % 8]);
        ASSERT_TRUE(t.launched) << "throw " << n;
        ++launched;
        ASSERT_TRUE(t.judged) << "throw " << n << " of type " << t.ballType << " never judged";
        EXPECT_LE(t.flightSeconds, 6.0) << "throw " << n;
        goals += t.goal;
        // Judged balls go one second after they land; at most the one waiting,
        // the one just judged and the one before it are about.
        EXPECT_LE(LiveBalls(run.engine()), 3) << "throw " << n;
        if (!t.goal) {
            EXPECT_EQ(ScoreManager::Instance()->GetScore(), 0);
        }
    }
    ASSERT_TRUE(player.WaitForBall());
    // One report per ball, and the balls of the session cleaned up.
    EXPECT_EQ(LogCount(trace, "Goal") + LogCount(trace, "Miss"), launched);
    EXPECT_EQ(LogCount(trace, "Goal"), goals);
    EXPECT_GT(goals, 0);
    EXPECT_LT(goals, launched);
    for (int i = 0; i < 90; ++i) player.Frame();
    EXPECT_EQ(LiveBalls(run.engine()), 1);
    auto* waiting = GameSystem::Instance()->GetBall();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->GetComponent<FlickItemHandler>()->isJudged);
}

// A drag that is too short, too slow or aimed down is not a throw: the ball
// keeps waiting and the next real swipe still throws it.
TEST(CourtSessionTest, SwipesThatAreNotThrowsLeaveTheBallWaiting) {
    CourtRun run(9);
    auto& player = run.player();
    ASSERT_TRUE(player.WaitForBall());
    engine::GameObject* ball = GameSystem::Instance()->GetBall();
    EXPECT_FALSE(player.Swipe(CourtAutoplay::kStraight, 150.0f));
    EXPECT_FALSE(player.Swipe(-90.0f));
    EXPECT_FALSE(player.Swipe(10.0f));
    EXPECT_EQ(GameSystem::Instance()->GetBall(), ball);
    EXPECT_TRUE(player.ThrowAt(CourtAutoplay::kStraight).judged);
}

}  // namespace
