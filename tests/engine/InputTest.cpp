// Input: queued events become per-frame state at the start of a frame.
#include "engine/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::TouchPhase;

// What one frame should report for button 0. On the frame of a press both down and held are true;
// on the frame of a release only up is true.
struct MouseFrame { bool down, held, up; };

TEST(InputTest, PressAndReleaseQueuedTogetherTakeOneFrameEach) {
    Input in;
    // All three events are queued before any frame begins, so BeginFrame has to spread them out:
    // press in frame one, release in frame two, second press in frame three. The fourth frame gets
    // no event and shows held alone. Applying the whole queue at once would lose the first tap.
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

// The source lost its input with a finger down, a move of it and a mouse
// press still queued: the finger ends Canceled where it was, the pointer it
// drove is released there, and the queued events never apply.
TEST(InputTest, CancelledGesturesEndWhereTheyWereAndDropWhatWasQueued) {
    Input in;
    in.QueueTouch(3, TouchPhase::Began, {10, 10});
    in.BeginFrame();
    in.QueueTouch(3, TouchPhase::Moved, {10, 500});
    in.CancelGestures();
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.GetTouch(0).position, engine::Vec2(10, 10));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.mouseReleaseCanceled());
    EXPECT_EQ(in.mousePosition(), engine::Vec2(10, 10));
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButton(0));

    // A real mouse's held button is let go; nothing is queued without one.
    in.QueueMouseDown({5, 5});
    in.BeginFrame();
    in.CancelGestures();
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.mouseReleaseCanceled());
    in.CancelGestures();
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.mouseReleaseCanceled());

    // A lift, of the mouse or of a finger, is no cancellation.
    in.QueueMouseDown({5, 5});
    in.BeginFrame();
    in.QueueMouseUp();
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.mouseReleaseCanceled());
    in.QueueTouch(4, TouchPhase::Began, {7, 7});
    in.BeginFrame();
    in.QueueTouch(4, TouchPhase::Ended, {7, 9});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.mouseReleaseCanceled());
}

TEST(InputTest, MouseAxesAreThisFramesMovementTimesATenth) {
    Input in;
    in.QueueMouseDown({100, 100});
    // This frame uses up the press, so the jump to (100, 100) is not part of the movement measured
    // in the next frame.
    in.BeginFrame();
    in.QueueMouseMove({120, 90});
    in.QueueMouseMove({150, 80});
    in.BeginFrame();
    // Moves within one frame add up against the previous frame's position: x goes 100 to 150,
    // which is 50 * 0.1 = 5, and y goes 100 to 80, which gives -2.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
    // With no move queued, the axis falls back to zero instead of keeping its last value.
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

TEST(InputTest, ReleaseWithoutPressIsIgnored) {
    Input in;
    // No press is held here, so the release must not produce an up edge.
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
        // The ended touch is still listed in the frame that reports Ended and is dropped by the
        // next BeginFrame.
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).phase, phase);
    }
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);

    in.QueueTouch(3, TouchPhase::Began, {0, 0});
    in.BeginFrame();
    // The second frame brings no event for the finger, which turns Began into Stationary.
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.QueueTouch(3, TouchPhase::Moved, {4, 6});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last position, (0, 0). GetTouch takes a place in the list,
    // not a finger id: finger 3 sits at index 0.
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
    // The switch acts when touches are read: the count drops from 2 to 1 without another
    // BeginFrame.
    in.multiTouchEnabled = false;
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, -1);  // out of range reads a cancelled placeholder
}

TEST(InputTest, EventsForUnknownFingersAreIgnored) {
    Input in;
    in.QueueTouch(7, TouchPhase::Moved, {1, 1});
    in.QueueTouch(7, TouchPhase::Ended, {1, 1});
    // Without an earlier Began for finger 7, neither event may create a touch.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

// A quick flick: the press and the first move arrive in one frame.
TEST(InputTest, APressAndAMoveInOneFrameKeepThePressPoint) {
    struct Case {
        const char* name;
        bool touch;
    };
    for (const Case& c : {Case{"mouse", false}, Case{"finger", true}}) {
        Input in;
        // Resting at (10, 10) makes a wrongly counted jump visible: the axes would then read 9 and
        // 25 instead of 0 and 6.
        in.QueueMouseMove({10, 10});  // the pointer rests elsewhere before the press
        in.BeginFrame();
        if (c.touch) {
            in.QueueTouch(0, TouchPhase::Began, {100, 200});
            in.QueueTouch(0, TouchPhase::Moved, {100, 260});
        } else {
            in.QueueMouseDown({100, 200});
            in.QueueMouseMove({100, 260});
        }
        in.BeginFrame();
        EXPECT_TRUE(in.GetMouseButtonDown(0)) << c.name;
        EXPECT_EQ(in.mouseDownPosition(), engine::Vec2(100, 200)) << c.name;
        EXPECT_EQ(in.mousePosition(), engine::Vec2(100, 260)) << c.name;
        // The press is a jump to where it happened; only the move counts as movement.
        EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f) << c.name;
        // Movement runs from the press point: (260 - 200) * 0.1 = 6.
        EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 6.0f) << c.name;
        if (c.touch) {
            ASSERT_EQ(in.touchCount(), 1);
            // The later move updates the position but must not replace the Began phase, or code
            // waiting for the start of a touch would miss it.
            EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
            EXPECT_EQ(in.GetTouch(0).pressPosition, engine::Vec2(100, 200));
            EXPECT_EQ(in.GetTouch(0).position, engine::Vec2(100, 260));
        }
    }
}

// A phone delivers touches only: the first finger is the pointer too.
TEST(InputTest, TheFirstFingerDrivesThePointer) {
    // One touch event, with the mouse flags and pointer position expected in the frame that
    // handles it.
    struct Step {
        int finger;
        TouchPhase phase;
        engine::Vec2 at;
        MouseFrame mouse;
        engine::Vec2 pointer;
    };
    // The rows run in order on one Input, so each depends on those before it. Finger 1 stays down
    // after finger 0 lifts, yet it does not take over the pointer, which stays released at (55,
    // 95).
    const Step steps[] = {
        {0, TouchPhase::Began, {50, 60}, {true, true, false}, {50, 60}},
        {1, TouchPhase::Began, {500, 600}, {false, true, false}, {50, 60}},  // a second finger: not the pointer
        {1, TouchPhase::Moved, {520, 640}, {false, true, false}, {50, 60}},
        {0, TouchPhase::Moved, {55, 90}, {false, true, false}, {55, 90}},
        {0, TouchPhase::Ended, {55, 95}, {false, false, true}, {55, 95}},
        {1, TouchPhase::Ended, {520, 640}, {false, false, false}, {55, 95}},
        {2, TouchPhase::Began, {300, 300}, {true, true, false}, {300, 300}},  // alone again: the pointer
        {2, TouchPhase::Canceled, {300, 300}, {false, false, true}, {300, 300}},
    };
    Input in;
    for (const Step& s : steps) {
        in.QueueTouch(s.finger, s.phase, s.at);
        in.BeginFrame();
        const auto where = ::testing::Message() << "finger " << s.finger << " phase " << int(s.phase);
        EXPECT_EQ(in.GetMouseButtonDown(0), s.mouse.down) << where;
        EXPECT_EQ(in.GetMouseButton(0), s.mouse.held) << where;
        EXPECT_EQ(in.GetMouseButtonUp(0), s.mouse.up) << where;
        EXPECT_EQ(in.mousePosition(), s.pointer) << where;
    }
}

TEST(InputTest, AFingerLiftedAndPutDownInOneFrameGivesAReleaseFrameThenAPressFrame) {
    Input in;
    in.QueueTouch(0, TouchPhase::Began, {10, 10});
    in.BeginFrame();
    // A release and a new press cannot share one pointer frame, so the second finger's Began is
    // put off to the next frame.
    in.QueueTouch(0, TouchPhase::Ended, {10, 10});
    in.QueueTouch(1, TouchPhase::Began, {80, 80});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The one touch listed is finger 0 in its Ended frame.
    EXPECT_EQ(in.touchCount(), 1);  // the new finger waits with its pointer press
    in.BeginFrame();
    // Nothing new was queued: the press that was put off arrives now, and finger 0 has left the
    // list.
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mouseDownPosition(), engine::Vec2(80, 80));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
}

}  // namespace
