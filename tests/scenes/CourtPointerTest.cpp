// The whole court played the ways a player's finger reaches it: through the
// mouse or as touches alone (a phone sends no mouse events), and with the
// press and the first step of a quick flick in one frame. Every one of seven
// quick straight swipes must throw, and the throws are judged and score.
#include "CourtRun.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using scenes::CourtAutoplay;
using scenes::SwipeHand;

struct HandCase {
    const char* name;
    SwipeHand hand;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class CourtPointerTest : public testing::TestWithParam<HandCase> {};

TEST_P(CourtPointerTest, EveryQuickStraightSwipeThrowsAndScores) {
    CourtRun run(5);
    int launched = 0, judged = 0, goals = 0;
    for (int n = 0; n < 7; ++n) {
        run.player().TopUpHp();
        ASSERT_TRUE(run.player().WaitForBall()) << "no ball before swipe " << n;
        const CourtAutoplay::Throw t = run.player().ThrowAt(CourtAutoplay::kStraight, 10.0, GetParam().hand);
        launched += t.launched;
        judged += t.judged;
        goals += t.goal;
    }
    EXPECT_EQ(launched, 7);
    EXPECT_EQ(judged, 7);
    EXPECT_GE(goals, 6);
}

const HandCase kHands[] = {
    {"mouse", {false, false}},
    {"mouse_moving_in_the_press_frame", {false, true}},
    {"touch_only", {true, false}},
    {"touch_only_moving_in_the_press_frame", {true, true}},
};

INSTANTIATE_TEST_SUITE_P(Hands, CourtPointerTest, testing::ValuesIn(kHands),
                         [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

}  // namespace
