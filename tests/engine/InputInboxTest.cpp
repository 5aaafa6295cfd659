// InputInbox: a host's pointer events from other threads reach Input at the
// next delivery, in order, turned to the engine's bottom-left origin.
#include "engine/InputInbox.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Input;
using engine::InputInbox;
using engine::TouchPhase;

struct Capture {
    engine::Log log;
    std::vector<std::string> lines;
    Capture() {
        log.SetEcho(false);
        log.AddSink([this](std::string_view line) { lines.emplace_back(line); });
    }
};

TEST(InputInboxTest, ATouchArrivesAtTheNextFrameWithYFlipped) {
    InputInbox inbox;
    Input input;
    Capture c;
    inbox.PostTouch(3, TouchPhase::Began, 100, 40);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0) << "delivered before Deliver";
    inbox.Deliver(input, 640, c.log);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).position, engine::Vec2(100, 600));
    EXPECT_TRUE(c.lines.empty());
}

// A press, its moves and its release posted between two frames get Input's
// usual rules: the press frame (moves applied in it) and then the release frame.
TEST(InputInboxTest, AMouseDragPostedAtOnceKeepsInputsPerFrameRules) {
    InputInbox inbox;
    Input input;
    Capture c;
    inbox.PostMouseDown(10, 630);
    inbox.PostMouseMove(10, 500);
    inbox.PostMouseUp();
    inbox.Deliver(input, 640, c.log);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mouseDownPosition(), engine::Vec2(10, 10));
    EXPECT_EQ(input.mousePosition(), engine::Vec2(10, 140));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(InputInboxTest, EventsBeyondTheBoundAndNonNumbersAreCountedInOneWarningEach) {
    InputInbox inbox;
    Input input;
    Capture c;
    for (std::size_t i = 0; i < InputInbox::kCapacity + 5; ++i) inbox.PostMouseMove(1, 1);
    inbox.PostTouch(0, TouchPhase::Began, std::nanf(""), 1);
    inbox.PostMouseDown(INFINITY, 0);
    inbox.Reject();
    inbox.Deliver(input, 10, c.log);
    ASSERT_EQ(c.lines.size(), 2u);
    EXPECT_NE(c.lines[0].find("input: 5 pointer events dropped"), std::string::npos) << c.lines[0];
    EXPECT_NE(c.lines[1].find("input: 3 pointer events ignored"), std::string::npos) << c.lines[1];
    inbox.PostMouseMove(1, 1);
    inbox.Deliver(input, 10, c.log);
    EXPECT_EQ(c.lines.size(), 2u) << "the counts start again after each warning";
}

// Four threads post while the main thread delivers and runs frames: every
// finger's moves arrive in the order its thread posted them, up to its last.
TEST(InputInboxTest, PostsFromManyThreadsArriveInEachThreadsOrder) {
    InputInbox inbox;
    Input input;
    Capture c;
    constexpr int kThreads = 4, kEach = 500;  // within the bound however late a delivery comes
    for (int t = 0; t < kThreads; ++t) inbox.PostTouch(t, TouchPhase::Began, -1, 0);
    inbox.Deliver(input, 0, c.log);
    input.BeginFrame();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&inbox, t] {
            for (int k = 0; k < kEach; ++k) inbox.PostTouch(t, TouchPhase::Moved, float(k), 0);
        });
    std::vector<float> last(kThreads, -1);
    auto frame = [&] {
        inbox.Deliver(input, 0, c.log);
        input.BeginFrame();
        for (int i = 0; i < input.touchCount(); ++i) {
            const engine::Touch& t = input.GetTouch(i);
            if (t.phase != TouchPhase::Moved) continue;
            EXPECT_GT(t.position.x, last[t.fingerId]) << "finger " << t.fingerId;
            last[t.fingerId] = t.position.x;
        }
    };
    for (int i = 0; i < 50; ++i) frame();
    for (auto& t : threads) t.join();
    frame();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(last[t], float(kEach - 1)) << "finger " << t;
    EXPECT_TRUE(c.lines.empty());
}

}  // namespace
