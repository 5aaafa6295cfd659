#include "court/CourtFixture.h"

#include "engine/Input.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// One frame of pointer movement: where the pointer is at that frame.
struct Path {
    Vec2 start;              // relative to the ball's screen position
    std::vector<Vec2> moves;  // positions relative to the ball, one per frame
};

// A straight drag from `from` (relative to the ball) in `steps` equal frame steps.
Path Straight(Vec2 from, Vec2 delta, int steps) {
    Path p{from, {}};
    for (int i = 1; i <= steps; ++i) p.moves.push_back(from + delta * (static_cast<float>(i) / steps));
    return p;
}

Vec2 AtAngle(float degrees, float length) {
    const float a = degrees * engine::kPi / 180.0f;
    return {std::cos(a) * length, std::sin(a) * length};
}

Path Then(Path p, Vec2 delta, int steps) {
    const Vec2 from = p.moves.empty() ? p.start : p.moves.back();
    for (int i = 1; i <= steps; ++i) p.moves.push_back(from + delta * (static_cast<float>(i) / steps));
    return p;
}

class TouchManagerTest : public CourtFixture {
protected:
    void SetUp() override {
        build();
        waitUntilReady();
        ASSERT_TRUE(touch->isEnabled());
        // Whole pixels, so drag lengths are exact.
        origin = glm::round(ballOnScreen());
        clearTrace();
    }

    void drag(const Path& path, bool release = true) {
        engine().input().QueueMouseDown(origin + path.start);
        step();
        for (const Vec2& at : path.moves) {
            engine().input().QueueMouseMove(origin + at);
            step();
        }
        if (release) {
            engine().input().QueueMouseUp();
            step();
        }
    }

    // The swipes handed to the controller, as the debug log writes them.
    std::vector<std::string> throws() const {
        std::vector<std::string> out;
        for (auto& line : logLines())
            if (!line.empty() && line.front() == '(') out.push_back(line);
        return out;
    }

    Vec2 origin{0, 0};
};

struct SwipeCase {
    const char* name;
    Path path;
    std::vector<std::string> expected;  // the logged directions
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeTableTest : public TouchManagerTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTableTest, RecognisesOnlyQuickLongUpwardDragsOverTheBall) {
    drag(GetParam().path);
    EXPECT_EQ(throws(), GetParam().expected);
}

const SwipeCase kSwipes[] = {
    {"quick flick up from the ball", Straight({0, 0}, {0, 200}, 6), {"(0.0, 200.0)"}},
    {"exactly 175 pixels", Straight({0, 0}, {0, 175}, 5), {}},
    {"176 pixels", Straight({0, 0}, {0, 176}, 5), {"(0.0, 176.0)"}},
    {"29 degrees", Straight({0, 0}, AtAngle(29, 200), 5), {}},
    {"31 degrees", Straight({0, 0}, AtAngle(31, 200), 5), {"(171.4, 103.0)"}},
    {"149 degrees", Straight({0, 0}, AtAngle(149, 200), 5), {"(-171.4, 103.0)"}},
    {"151 degrees", Straight({0, 0}, AtAngle(151, 200), 5), {}},
    {"downward", Straight({0, 0}, {0, -300}, 5), {}},
    // Measured from the press point, but judged by the last 14 frame steps.
    // The whole drag points 20 degrees up; its last 14 steps 42 degrees.
    {"sideways, then up", Then(Straight({0, 0}, {500, 0}, 5), {0, 300}, 20), {"(200.0, 180.0)"}},
    {"longer than the window", Straight({0, 0}, {0, 200}, 20), {"(0.0, 140.0)"}},
    {"slower than a second", Straight({0, 0}, {0, 200}, 40), {}},
    {"never over the ball", Straight({-400, -100}, {0, 300}, 6), {}},
    {"starts beside the ball and crosses it", Straight(-AtAngle(60, 250), AtAngle(60, 500), 10),
     {"(100.0, 173.2)"}},
};

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTableTest, testing::ValuesIn(kSwipes),
                         [](const testing::TestParamInfo<SwipeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(TouchManagerTest, AThrowIsHandedOnOnceWithZeroDepth) {
    drag(Straight({0, 0}, {0, 300}, 8), false);
    EXPECT_EQ(throws().size(), 1u);
    // The controller passed it to the ball: it flies and input is off.
    ASSERT_EQ(hostCallCount("addGamePlayHP"), 1);
    EXPECT_FALSE(touch->isEnabled());
    EXPECT_EQ(touch->SwipeDelta(), Vec2(0, 0));
}

TEST_F(TouchManagerTest, PressingAgainAfterASlowDragStartsAfresh) {
    drag(Straight({0, 0}, {0, 200}, 40));
    EXPECT_TRUE(throws().empty());
    drag(Straight({0, 0}, {0, 200}, 5));
    EXPECT_EQ(throws(), std::vector<std::string>{"(0.0, 200.0)"});
}

TEST_F(TouchManagerTest, NothingIsRecognisedWhileDisabled) {
    touch->setEnable(false);
    drag(Straight({0, 0}, {0, 300}, 6));
    EXPECT_TRUE(throws().empty());
    // A press made while disabled is never recorded, so its drag stays dead.
    engine().input().QueueMouseDown(origin);
    step();
    touch->setEnable(true);
    for (int i = 1; i <= 6; ++i) {
        engine().input().QueueMouseMove(origin + Vec2{0, 50.0f * i});
        step();
    }
    EXPECT_TRUE(throws().empty());
}

TEST_F(TouchManagerTest, ASecondFingerNeverAffectsTheDrag) {
    auto& input = engine().input();
    input.QueueTouch(0, engine::TouchPhase::Began, origin);
    input.QueueTouch(1, engine::TouchPhase::Began, origin + Vec2{300, 600});
    step();
    for (int i = 1; i <= 5; ++i) {
        input.QueueTouch(0, engine::TouchPhase::Moved, origin + Vec2{0, 40.0f * i});
        input.QueueTouch(1, engine::TouchPhase::Moved, origin + Vec2{300 + 90.0f * i, 600 - 90.0f * i});
        step();
    }
    EXPECT_EQ(throws(), std::vector<std::string>{"(0.0, 200.0)"});
}

// A quick flick: the press and the first step of the drag land in one
// frame, each step taking the pointer well off the ball. The press point
// decides where the drag starts and that it began on the ball.
class SameFrameFlickTest : public TouchManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(SameFrameFlickTest, AFlickWhoseFirstMoveLandsInThePressFrameIsThrown) {
    const bool finger = GetParam();
    const engine::Vec3 top = camera->WorldToScreenPoint(ballPosition() + engine::Vec3{0, kBallRadius, 0});
    const float stride = std::round(3.0f * (top.y - origin.y));  // three ball radii on screen per frame
    ASSERT_GT(stride, 0.0f);
    const int strides = static_cast<int>(std::ceil(200.0f / stride));
    auto& input = engine().input();
    for (int i = 0; i <= strides; ++i) {
        const Vec2 at = origin + Vec2{0, stride * static_cast<float>(i)};
        if (i == 0) {
            if (finger) input.QueueTouch(0, engine::TouchPhase::Began, at);
            else input.QueueMouseDown(at);
            continue;  // the first move joins the press in its frame
        }
        if (finger) input.QueueTouch(0, engine::TouchPhase::Moved, at);
        else input.QueueMouseMove(at);
        step();
    }
    // Measured from the press point, not from the end of the press frame.
    char expected[64];
    std::snprintf(expected, sizeof expected, "(0.0, %.1f)", stride * static_cast<float>(strides));
    EXPECT_EQ(throws(), std::vector<std::string>{expected});
    EXPECT_EQ(hostCallCount("addGamePlayHP"), 1);
}

INSTANTIATE_TEST_SUITE_P(Pointers, SameFrameFlickTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "finger" : "mouse"; });

}  // namespace
