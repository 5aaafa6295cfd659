// The arcade played the ways a player's finger reaches it: through the mouse
// or as touches alone (a phone sends no mouse events), and with the press and
// the first step of the flick in one frame. Every green flick is picked up
// under the press, thrown, judged, and scores.
#include "ArcadeRun.h"

#include "arcade/FlickHandler.h"

#include <gtest/gtest.h>

#include <string>

#include <ostream>

namespace {

using scenes::SwipeHand;

struct HandCase {
    const char* name;
    SwipeHand hand;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class ArcadePointerTest : public testing::TestWithParam<HandCase> {};

TEST_P(ArcadePointerTest, EveryGreenFlickIsThrownJudgedAndScores) {
    ArcadeRun run(5);
    auto& player = run.player();
    ASSERT_TRUE(player.StartGame());
    constexpr int kFlicks = 5;
    int thrown = 0, judged = 0, goals = 0;
    for (int n = 0; n < kFlicks; ++n) {
        ASSERT_TRUE(player.WaitForBall()) << "no ball before flick " << n;
        if (!player.Flick({0, player.PixelsFor(20)}, GetParam().hand)) continue;
        ++thrown;
        const auto t = player.Follow(10.0);
        judged += t.judged;
        goals += t.goal;
    }
    EXPECT_EQ(thrown, kFlicks);
    EXPECT_EQ(judged, kFlicks);
    EXPECT_EQ(goals, kFlicks);
}

const HandCase kHands[] = {
    {"mouse", {false, false}},
    {"mouse_moving_in_the_press_frame", {false, true}},
    {"touch_only", {true, false}},
    {"touch_only_moving_in_the_press_frame", {true, true}},
};

INSTANTIATE_TEST_SUITE_P(Hands, ArcadePointerTest, testing::ValuesIn(kHands),
                         [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A quick flick measures what a slow one does: the whole movement from the
// press counts, also the steps that share the press frame and the tick that
// takes the ball, so a two-frame flick of a green length is green.
TEST(ArcadeQuickFlickTest, EveryFlickOfAGreenLengthMeasuresGreenWhateverItsFrames) {
    struct Case {
        int frames;
        bool moveInPressFrame;
        int fps;
    };
    const Case cases[] = {{2, false, 60}, {2, true, 60}, {3, false, 60}, {12, false, 60},
                          {2, false, 30}, {2, true, 30}, {12, true, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.fps) + " fps" +
                     (c.moveInPressFrame ? ", moving in the press frame" : ""));
        ArcadeRun run(5, nullptr, scenes::ArcadeScene::kLayout, c.fps);
        auto& player = run.player();
        ASSERT_TRUE(player.StartGame());
        scenes::ArcadeAutoplay::Gesture g;
        g.delta = {0, player.PixelsFor(20)};
        g.frames = c.frames;
        g.hand.moveInPressFrame = c.moveInPressFrame;
        ASSERT_TRUE(player.Flick(g));
        const FlickHandler* flick = FlickHandler::instance();
        EXPECT_NEAR(flick->mfswipelenth, 20.0f, 0.05f);
        EXPECT_EQ(flick->mswipecolor, FlickHandler::kGreen);
        EXPECT_TRUE(player.Follow().goal);
    }
}

}  // namespace
