/*
 * Checks how the game events keep and run their handler lists: the order of calls, changes made
 * during a run, and what a trigger clears before its handlers run. The lists are static and
 * outlive a test, so the fixture's constructor resets them and binds them to the new engine's
 * trace. Probes subscribe, a trigger runs them, and their counters or `onCall` hooks show what
 * happened and when.
 */
#include "ArcadeFixture.h"

#include "support/TraceQuery.h"

namespace {

using Ev = EventManager::Event;

class EventManagerTest : public ArcadeFixture {};

TEST_F(EventManagerTest, RunsTheListAsItStoodWhenTheRunBegan) {
    auto [a, pa] = make<EventProbe>("A");
    auto [b, pb] = make<EventProbe>("B");
    auto [c, pc] = make<EventProbe>("C");
    // A subscribes C and removes B during the run: C waits for the next run, B still runs in this one.
    // Structured bindings are captured by name (clang before 16 cannot capture them implicitly).
    pa.onCall = [&pb = pb, &pc = pc] {
        EventManager::Subscribe(Ev::OnPause, pc.handler());
        EventManager::Unsubscribe(Ev::OnPause, pb.handler());
    };
    EventManager::Subscribe(Ev::OnPause, pa.handler());
    EventManager::Subscribe(Ev::OnPause, pb.handler());
    EventManager::OnPauseTrigger();
    EXPECT_EQ(pa.calls, 1);
    EXPECT_EQ(pb.calls, 1);
    EXPECT_EQ(pc.calls, 0);
    // With the hook gone the second run leaves the list alone. It now holds A and C, so B stays at
    // 1 and C reaches 1.
    pa.onCall = nullptr;
    EventManager::OnPauseTrigger();
    EXPECT_EQ(pb.calls, 1);
    EXPECT_EQ(pc.calls, 1);
}

TEST_F(EventManagerTest, UnsubscribeRemovesTheLastEqualHandlerOnly) {
    auto [a, pa] = make<EventProbe>("A");
    auto [b, pb] = make<EventProbe>("B");
    std::vector<char> order;
    pa.onCall = [&] { order.push_back('a'); };
    pb.onCall = [&] { order.push_back('b'); };
    for (auto h : {pa.handler(), pb.handler(), pa.handler()}) EventManager::Subscribe(Ev::OnResume, h);
    // The list is A, B, A. Dropping the last A leaves A, B; dropping the first would give the
    // order b, a. The handler is built anew here, so it is matched by equality.
    EventManager::Unsubscribe(Ev::OnResume, pa.handler());
    EventManager::OnResumeTrigger();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
}

TEST_F(EventManagerTest, GameStartEmptiesPauseAndResumeFirstButOnlyWithSubscribers) {
    auto [a, pa] = make<EventProbe>("A");
    EventManager::Subscribe(Ev::OnPause, pa.handler());
    EventManager::Subscribe(Ev::OnResume, pa.handler());
    EventManager::OnGameStartTrigger();  // no subscriber: nothing happens
    EXPECT_EQ(EventManager::Count(Ev::OnPause), 1u);
    // Checked inside the handler, since a count read after the trigger could not tell whether the
    // list was emptied before or after the handlers ran.
    pa.onCall = [&] { EXPECT_EQ(EventManager::Count(Ev::OnPause), 0u); };
    EventManager::Subscribe(Ev::OnGameStart, pa.handler());
    EventManager::OnGameStartTrigger();
    EXPECT_EQ(pa.calls, 1);
    EXPECT_EQ(EventManager::Count(Ev::OnResume), 0u);
}

TEST_F(EventManagerTest, GameOverDestroysTheActiveObjectsFirstButOnlyWithSubscribers) {
    auto& doomed = scene().CreateObject("Countdown");
    engine::Handle<engine::GameObject> handle(&doomed);
    EventManager::ActiveObjectList().emplace_back(&doomed);
    EventManager::OnGameOverTrigger();
    EXPECT_EQ(EventManager::ActiveObjectList().size(), 1u);
    auto [a, pa] = make<EventProbe>("A");
    // During the run the object is only marked for destruction, so the reference is still usable;
    // the handle turns false after the next step.
    pa.onCall = [&] { EXPECT_TRUE(doomed.destroyPending()); };
    EventManager::Subscribe(Ev::OnGameOver, pa.handler());
    EventManager::OnGameOverTrigger();
    EXPECT_EQ(pa.calls, 1);
    EXPECT_TRUE(EventManager::ActiveObjectList().empty());
    step();
    EXPECT_FALSE(handle);
}

TEST_F(EventManagerTest, AHandlerWhoseObjectIsGoneIsSkippedAndTheRunIsTraced) {
    auto [a, pa] = make<EventProbe>("A");
    auto [b, pb] = make<EventProbe>("B");
    EventManager::Subscribe(Ev::OnStartGamePlay, pa.handler());
    EventManager::Subscribe(Ev::OnStartGamePlay, pb.handler());
    scene().Destroy(&b);
    step();
    EventManager::OnStartGamePlayTrigger();
    EXPECT_EQ(pa.calls, 1);
    const auto runs = traceEvents("game_event");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["event"], "OnStartGamePlay");
    // Two handlers were subscribed, but the traced count covers only the one that ran.
    EXPECT_EQ(runs[0]["handlers"], 1);
}

}  // namespace
