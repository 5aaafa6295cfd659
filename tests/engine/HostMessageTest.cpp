// Host messages: posted from any thread, delivered in order between frames,
// routed by object name, unknown targets logged and dropped.
#include "engine/HostMessageQueue.h"
#include "engine/HostMessageReceiver.h"
#include "engine/HostMessageRouter.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HostMessage;

TEST(HostMessageQueueTest, ConcurrentPostsAreAllDeliveredInPerThreadOrder) {
    engine::HostMessageQueue queue;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::vector<HostMessage> taken, all;
    {
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t)
            posters.emplace_back([&queue, t] {
                for (int i = 0; i < kPerThread; ++i)
                    queue.Post({"T" + std::to_string(t), "m", std::to_string(i)});
            });
        // The main thread drains while the posters run.
        while (all.size() < static_cast<std::size_t>(kThreads * kPerThread)) {
            queue.TakeAll(taken);
            all.insert(all.end(), taken.begin(), taken.end());
        }
    }
    queue.TakeAll(taken);
    EXPECT_TRUE(taken.empty());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::map<std::string, int> next;
    for (const auto& m : all) {
        int& expected = next[m.object];
        ASSERT_EQ(m.arg, std::to_string(expected)) << m.object;
        ++expected;
    }
    EXPECT_EQ(next.size(), static_cast<std::size_t>(kThreads));
}

class Recorder : public engine::HostMessageReceiver {
public:
    std::vector<std::string> got;
    engine::HostMessageRouter* router = nullptr;
    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override {
        if (method == "unknown") return false;
        got.push_back(std::string(method) + ":" + arg);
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
    router().Unregister(&a);
    post("Receiver", "setGem", "1");
    step();
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(logLines().size(), 1u);
}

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
