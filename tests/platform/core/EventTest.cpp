/*
 * Checks in what order an event calls its subscribers and how they are removed, including changes
 * made by a handler while a raise is running. Handlers append to a local vector, whose contents
 * then show who ran and when.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using velkor::Event;

namespace {

TEST(Event, CallsInOrderAndRemovesByTokenOrOwner) {
    Event<int> e;
    std::vector<int> calls;
    int ownerA = 0;
    auto t1 = e.Add([&](int v) { calls.push_back(v * 1); });
    e.Add([&](int v) { calls.push_back(v * 10); }, &ownerA);
    e.Add([&](int v) { calls.push_back(v * 100); }, &ownerA);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 200}));
    // One removal by owner drops both the v * 10 and v * 100 handlers; the first has no owner and
    // needs its token.
    e.Remove(&ownerA);
    e.Remove(t1);
    calls.clear();
    e.Invoke(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(e.Empty());
}

TEST(Event, RemovingDuringACallIsSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the real token
    // only when raised.
    Event<>::Token second = 0;
    e.Add([&] {
        calls.push_back("first");
        e.Remove(second);  // a later subscriber removed mid-call is not called
    });
    second = e.Add([&] { calls.push_back("second"); });
    Event<>::Token self = 0;
    self = e.Add([&] {
        calls.push_back("self");
        e.Remove(self);                            // removing itself
        e.Add([&] { calls.push_back("added"); });  // called from the next raise on
    });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
