// Input: queued events become per-frame state at the start of a frame.
#include "engine/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::TouchPhase;

struct MouseFrame { bool down, held, up; };

TEST(InputTest, PressAndReleaseQueuedTogetherTakeOneFrameEach) {
    Input in;
    in.QueueMouseDown({10, 20});
    in.QueueMouseUp();
    in.QueueMouseDown({30, 40});
    const MouseFrame expected[] = {{true, true, false}, {false, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& e : expected) {
        in.BeginFrame();
        EXPECT_EQ(in.GetMouseButtonDown(0), e.down);
        EXPECT_EQ(in.GetMouseButton(0), e.held);
        EXPECT_EQ(in.GetMouseButtonUp(0), e.up);
    }
    EXPECT_EQ(in.mousePosition(), engine::Vec2(30, 40));
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST(InputTest, MouseAxesAreThisFramesMovementTimesATenth) {
    Input in;
    in.QueueMouseDown({100, 100});
    in.BeginFrame();
    in.QueueMouseMove({120, 90});
    in.QueueMouseMove({150, 80});
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

TEST(InputTest, ReleaseWithoutPressIsIgnored) {
    Input in;
    in.QueueMouseUp();
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonUp(0));
}

TEST(InputTest, TouchPhasesFollowTheirEvents) {
    Input in;
    in.QueueTouch(0, TouchPhase::Began, {10, 10});
    in.QueueTouch(0, TouchPhase::Ended, {10, 10});  // must not hide the begin
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended};
    for (auto phase : expected) {
        in.BeginFrame();
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).phase, phase);
    }
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);

    in.QueueTouch(3, TouchPhase::Began, {0, 0});
    in.BeginFrame();
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.QueueTouch(3, TouchPhase::Moved, {4, 6});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, engine::Vec2(4, 6));
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    in.QueueTouch(3, TouchPhase::Canceled, {4, 6});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputTest, MultiTouchSwitchListsOnlyTheFirstTouch) {
    Input in;
    in.QueueTouch(0, TouchPhase::Began, {1, 1});
    in.QueueTouch(1, TouchPhase::Began, {2, 2});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 2);
    in.multiTouchEnabled = false;
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, -1);  // out of range reads a cancelled placeholder
}

TEST(InputTest, EventsForUnknownFingersAreIgnored) {
    Input in;
    in.QueueTouch(7, TouchPhase::Moved, {1, 1});
    in.QueueTouch(7, TouchPhase::Ended, {1, 1});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
