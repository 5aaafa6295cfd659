// Host messages: posted from any thread, delivered in order between frames,
// routed by object name, unknown targets logged and dropped.
#include "engine/HostMessageQueue.h"
#include "engine/HostMessageReceiver.h"
#include "engine/HostMessageRouter.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HostMessage;

// Eight threads post 5000 numbered messages each while this thread drains. The queue may drop some
// under pressure, so the test asks that taken and dropped add up to 40000, not that everything
// arrives.
TEST(HostMessageQueueTest, ConcurrentPostsAreDeliveredOrCountedInPerThreadOrder) {
    engine::HostMessageQueue queue;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::vector<HostMessage> taken, all;
    std::atomic<int> finished{0};
    {
        std::vector<std::thread> posters;
        for (int t = 0; t < kThreads; ++t)
            posters.emplace_back([&queue, &finished, t] {
                for (int i = 0; i < kPerThread; ++i)
                    queue.Post({"T" + std::to_string(t), "m", std::to_string(i)});
                // Counted only after the thread's last post, so once the draining loop sees all
                // eight, no further message can come.
                ++finished;
            });
        // The main thread drains while the posters run; they end on their own.
        while (finished < kThreads) {
            queue.TakeAll(taken);
            all.insert(all.end(), taken.begin(), taken.end());
        }
        for (auto& poster : posters) poster.join();
    }
    // Picks up what was posted between the loop's last drain and the end of the posters. TakeAll
    // replaces what the vector held, so the earlier batch is not added to the total twice.
    queue.TakeAll(taken);
    all.insert(all.end(), taken.begin(), taken.end());
    const std::uint64_t dropped = queue.TakeDropped();
    ASSERT_EQ(all.size() + dropped, static_cast<std::size_t>(kThreads * kPerThread));
    // The last number seen from each sender. Numbers must rise strictly within one sender, which
    // also catches duplicates; gaps are allowed, since drops leave them, and the order between
    // senders is left open.
    std::map<std::string, int> last;
    for (const auto& m : all) {
        const int n = std::stoi(m.arg);
        auto previous = last.find(m.object);
        if (previous != last.end()) {
            ASSERT_GT(n, previous->second) << m.object;
        }
        last[m.object] = n;
    }
}

// Keeps each accepted message as "method:arg", so a test can compare content and order in one go.
// The method "unknown" is refused before anything is recorded, which stands for a receiver that
// lacks that method.
class Recorder : public engine::HostMessageReceiver {
public:
    std::vector<std::string> got;
    engine::HostMessageRouter* router = nullptr;
    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override {
        if (method == "unknown") return false;
        got.push_back(std::string(method) + ":" + arg);
        // Posts back into the queue from inside a delivery. It needs the router pointer, which
        // stays null except in the test that sets it.
        if (method == "echo" && router) router->queue().Post({"Receiver", "echoed", arg});
        return true;
    }
};

class HostMessageRouterTest : public EngineFixture {
protected:
    engine::HostMessageRouter& router() { return engine().host(); }
    void post(std::string to, std::string method, std::string arg = "") {
        router().queue().Post({std::move(to), std::move(method), std::move(arg)});
    }
};

TEST_F(HostMessageRouterTest, DeliversByNameInOrderAndTracesEach) {
    Recorder a, b;
    router().Register("Receiver", &a);
    router().Register("Other", &b);
    post("Receiver", "setGem", "120");
    post("Other", "setCountry", "JP");
    post("Receiver", "setLife", "3");
    EXPECT_TRUE(a.got.empty());  // nothing before the frame
    step();
    EXPECT_EQ(a.got, (std::vector<std::string>{"setGem:120", "setLife:3"}));
    EXPECT_EQ(b.got, (std::vector<std::string>{"setCountry:JP"}));
    const auto msgs = traceEvents("host_msg");
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[1]["to"], "Other");
    EXPECT_EQ(msgs[1]["method"], "setCountry");
    EXPECT_EQ(msgs[1]["arg"], "JP");
}

// Three messages, two faults: the missing object and the refused method give one log line each,
// and only the third message is recorded. The second frame posts nothing, so a higher line count
// there would mean a dropped message had been tried again.
TEST_F(HostMessageRouterTest, UnknownObjectOrMethodIsLoggedOnceAndDropped) {
    Recorder a;
    router().Register("Receiver", &a);
    post("Nobody", "setGem", "1");
    post("Receiver", "unknown", "x");
    post("Receiver", "setGem", "\xff\xfe");  // not UTF-8: still delivered, trace stays valid JSON
    step();
    EXPECT_EQ(a.got.size(), 1u);
    EXPECT_EQ(logLines().size(), 2u);
    for (auto& line : traceLines()) EXPECT_TRUE(line.is_object());
    step();
    EXPECT_EQ(logLines().size(), 2u);  // dropped, not retried
}

TEST_F(HostMessageRouterTest, UnregisteredReceiverGetsNothing) {
    Recorder a;
    router().Register("Receiver", &a);
    // Unregistering goes by the receiver's address, not its name; afterwards the name counts as
    // unknown, hence the one log line.
    router().Unregister(&a);
    post("Receiver", "setGem", "1");
    step();
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(logLines().size(), 1u);
}

// The first frame delivers "echo", whose handler posts "echoed"; that one shows up only in the
// second frame. Were it delivered at once, a receiver answering its own messages could keep a
// single frame going forever.
TEST_F(HostMessageRouterTest, MessagePostedDuringDeliveryWaitsForTheNextFrame) {
    Recorder a;
    a.router = &router();
    router().Register("Receiver", &a);
    post("Receiver", "echo", "1");
    step();
    EXPECT_EQ(a.got, (std::vector<std::string>{"echo:1"}));
    step();
    EXPECT_EQ(a.got, (std::vector<std::string>{"echo:1", "echoed:1"}));
}

}  // namespace

namespace {

// A host flooding from its own thread while the game runs its frames: the
// queue never holds more than its bound, what it keeps arrives in the order
// sent, and every message is either delivered or counted as dropped.
TEST_F(HostMessageRouterTest, AFloodFromAnotherThreadIsBoundedCountedAndKeepsOrder) {
    Recorder a;
    router().Register("Receiver", &a);
    constexpr int kSent = 60000;
    std::atomic<bool> done{false};
    std::thread host([this, &done] {
        for (int i = 0; i < kSent; ++i) router().queue().Post({"Receiver", "m", std::to_string(i)});
        done = true;
    });
    std::size_t most = 0;
    // Bounded: the flood ends on its own; this only waits for its last post.
    for (int frame = 0; frame < 100000 && !done; ++frame) {
        const std::size_t before = a.got.size();
        step();
        // Deliveries in one frame are the growth of the record across the step; the largest growth
        // is later held against the queue's capacity.
        most = std::max(most, a.got.size() - before);
    }
    // Joining before the last step matters: all posts are then in, and that step delivers or
    // counts whatever is left.
    host.join();
    step();
    EXPECT_LE(most, engine::HostMessageQueue::kCapacity);
    long previous = -1;
    for (const auto& got : a.got) {
        // Skips the two characters "m:" to get at the number. Starting from -1 lets message 0 pass
        // the strict comparison.
        const long n = std::stol(got.substr(2));
        ASSERT_GT(n, previous) << "out of order";
        previous = n;
    }
    std::uint64_t dropped = 0;
    for (const auto& e : traceEvents("host_msg_dropped")) dropped += e["count"].get<std::uint64_t>();
    EXPECT_EQ(a.got.size() + dropped, static_cast<std::size_t>(kSent));
}

TEST_F(HostMessageRouterTest, MessagesPastTheBoundAreDroppedWithARateLimitedCount) {
    Recorder a;
    router().Register("Receiver", &a);
    // All are posted before one frame, so exactly 2500 find no room. The first and last recorded
    // numbers show that the earliest messages are kept and the newest are refused.
    const int sent = static_cast<int>(engine::HostMessageQueue::kCapacity) + 2500;
    for (int i = 0; i < sent; ++i) post("Receiver", "m", std::to_string(i));
    step();
    ASSERT_EQ(a.got.size(), engine::HostMessageQueue::kCapacity);
    EXPECT_EQ(a.got.front(), "m:0");
    EXPECT_EQ(a.got.back(), "m:" + std::to_string(engine::HostMessageQueue::kCapacity - 1));
    const auto drops = traceEvents("host_msg_dropped");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]["count"], 2500);
    // Another frame of drops adds to the total; no second line until it has grown tenfold.
    for (int i = 0; i < sent; ++i) post("Receiver", "m", "again");
    step();
    ASSERT_EQ(traceEvents("host_msg_dropped").size(), 2u);
    // The trace gets an event for each of the two frames, with a running total of 2500 + 2500 =
    // 5000. That is only twice the first total, so the log stays at one line.
    EXPECT_EQ(traceEvents("host_msg_dropped")[1]["total"], 5000);
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(HostMessageRouterTest, TextBeyondTheByteBoundIsDroppedToo) {
    Recorder a;
    router().Register("Receiver", &a);
    // Each text takes a quarter of the byte bound, so six go far past it although their number is
    // small. Three are delivered and three are counted as dropped.
    const std::string huge(engine::HostMessageQueue::kCapacityBytes / 4, 'x');
    for (int i = 0; i < 6; ++i) post("Receiver", "m", huge);
    step();
    EXPECT_EQ(a.got.size(), 3u);
    ASSERT_EQ(traceEvents("host_msg_dropped").size(), 1u);
    EXPECT_EQ(traceEvents("host_msg_dropped")[0]["count"], 3);
}

TEST(HostMessageQueueTest, AnEarlierQueueGoesInFrontKeepingItsOrderAndItsDrops) {
    engine::HostMessageQueue early, game;
    for (int i = 0; i < 3; ++i) early.Post({"O", "early", std::to_string(i)});
    game.Post({"O", "late", "0"});
    // "late" was posted before the adoption and still comes out last: the adopted messages go
    // ahead of those already waiting. They are moved over, not shared, so the early queue is empty
    // afterwards.
    game.AdoptEarlier(early);
    std::vector<HostMessage> taken;
    game.TakeAll(taken);
    std::vector<std::string> order;
    for (const auto& m : taken) order.push_back(m.method + m.arg);
    EXPECT_EQ(order, (std::vector<std::string>{"early0", "early1", "early2", "late0"}));
    early.TakeAll(taken);
    EXPECT_TRUE(taken.empty());
}

// Host text reaches a log line printable and short, whatever it holds.
TEST_F(HostMessageRouterTest, HostTextInTheLogIsOneShortPrintableLine) {
    Recorder a;
    router().Register("Receiver", &a);
    std::string name(200000, 'n');
    name[10] = '\n';
    name[20] = '\0';
    // The length 7 is needed because a plain literal would end at the zero byte and give just
    // "set". The line break before "error:" would start a fake log line if it were written out
    // raw.
    post(name + "\nerror: forged", std::string("set\0Gem", 7), "1\n2");
    post("Receiver", "unknown", std::string(200000, 'a'));
    step();
    ASSERT_EQ(logLines().size(), 2u);
    for (const auto& line : logLines()) {
        EXPECT_LT(line.size(), 600u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\0'), std::string::npos);
    }
    // The zero byte and the line break appear as the visible text \x00 and \x0a. Finding method
    // and argument whole also shows that the overlong object name does not crowd them out of the
    // line.
    EXPECT_NE(logLines()[0].find("set\\x00Gem(1\\x0a2)"), std::string::npos) << logLines()[0];
}

// One fault per frame for 150 frames gives three lines, at counts 1, 10 and 100; the later two
// carry the count in their text.
TEST_F(HostMessageRouterTest, ARepeatedFaultIsLoggedAtTheFirstTenthAndHundredthTime) {
    Recorder a;
    router().Register("Receiver", &a);
    for (int i = 0; i < 150; ++i) {
        post("Nobody", "setGem", "1");
        step();
    }
    ASSERT_EQ(logLines().size(), 3u);
    EXPECT_NE(logLines()[1].find("(10 times)"), std::string::npos) << logLines()[1];
    EXPECT_NE(logLines()[2].find("(100 times)"), std::string::npos) << logLines()[2];
}

}  // namespace
