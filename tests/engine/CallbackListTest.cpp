// Callback lists run a snapshot of themselves as they stood when the run began.
#include "engine/CallbackList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CallbackListTest, RunsInRegistrationOrderUntilRemoved) {
    engine::CallbackList list;
    std::string out;
    list.Add([&] { out += "a"; });
    const auto b = list.Add([&] { out += "b"; });
    list.Add([&] { out += "c"; });
    list.Invoke();
    list.Remove(b);
    list.Remove(9999);  // unknown ids are ignored
    list.Invoke();
    // The first run adds "abc", the second "ac".
    EXPECT_EQ(out, "abcac");
}

TEST(CallbackListTest, AddedDuringARunWaitsForTheNextRun) {
    engine::CallbackList list;
    std::string out;
    list.Add([&] {
        out += "a";
        list.Add([&] { out += "n"; });
    });
    list.Invoke();
    EXPECT_EQ(out, "a");
    list.Invoke();
    // The second run's snapshot holds a and the first n, so it adds "an". The n that a registers
    // during that run is not in it.
    EXPECT_EQ(out, "aan");
}

TEST(CallbackListTest, RemovedDuringARunStillRunsThisTime) {
    engine::CallbackList list;
    std::string out;
    // Declared ahead of the first callback, which captures it by reference, since the id is known
    // only once the later Add returns.
    engine::CallbackList::Id second = 0;
    list.Add([&] {
        out += "a";
        list.Remove(second);
    });
    second = list.Add([&] { out += "b"; });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(out, "aba");
}

TEST(CallbackListTest, ClearOrReplaceFromInsideKeepsTheRunningSnapshot) {
    engine::CallbackList list;
    std::string out;
    list.Add([&] {
        out += "a";
        // This drops the entry that is running, so the run must hold its own copy of the
        // callbacks; b still follows from that copy.
        list.Replace([&] { out += "r"; });
    });
    list.Add([&] { out += "b"; });
    list.Invoke();
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(list.Size(), 1u);
    list.Invoke();
    EXPECT_EQ(out, "abr");
}

TEST(CallbackListTest, ANestedRunSeesTheListAsItIsThen) {
    engine::CallbackList list;
    std::string out;
    bool nested = false;
    list.Add([&] {
        out += "a";
        if (nested) return;
        nested = true;
        list.Add([&] { out += "x"; });
        list.Invoke();  // runs a, x
        out += "|";
    });
    list.Add([&] { out += "b"; });
    list.Invoke();
    // The inner run goes over a, b and x and adds "abx" after the outer "a". The outer run then
    // adds "|" and its own b, but not x, which came after its snapshot.
    EXPECT_EQ(out, "aabx|b");
}

}  // namespace
