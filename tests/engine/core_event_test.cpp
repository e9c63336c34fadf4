/*
 * Checks when an event's handlers run and when they stop running. Subscribing returns a connection
 * that owns the subscription, so dropping or disconnecting it removes the handler. The later tests
 * change or destroy the event from inside a handler while it is being invoked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Event.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

TEST(EventTest, ConnectionUnsubscribesWhenDestroyedOrDisconnected) {
    Event<int> e;
    std::vector<int> seen;
    {
        Connection c = e.Subscribe([&](int v) { seen.push_back(v); });
        e.Invoke(1);
        EXPECT_EQ(e.SubscriberCount(), 1u);
    }
    e.Invoke(2);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_EQ(e.SubscriberCount(), 0u);

    Connection c = e.Subscribe([&](int v) { seen.push_back(v * 10); });
    // The subscription moves along, leaving the source empty; the handler itself stays subscribed.
    Connection moved = std::move(c);
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(moved.Connected());
    e.Invoke(3);
    moved.Disconnect();
    e.Invoke(4);
    EXPECT_THAT(seen, ElementsAre(1, 30));

    // Release keeps the handler for the life of the event.
    {
        Connection kept = e.Subscribe([&](int v) { seen.push_back(v * 100); });
        kept.Release();
    }
    e.Invoke(5);
    EXPECT_THAT(seen, ElementsAre(1, 30, 500));
    // Removes the released handler too, although no connection is left that could.
    e.Clear();
    e.Invoke(6);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<> e;
        // The event dies first here, so the connection must notice that its target has gone.
        c = e.Subscribe([] {});
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

TEST(EventTest, HandlersMayChangeTheListWhileInvoked) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of the handlers, which capture them by reference and use them while running.
    Connection second, added;
    Connection first = e.Subscribe([&] {
        seen.push_back("first");
        second.Disconnect();  // removed mid-invoke: not called now
        // Subscribes one extra handler at most while it stays connected; the second invoke finds
        // it in place.
        if (!added.Connected()) added = e.Subscribe([&] { seen.push_back("added"); });
    });
    second = e.Subscribe([&] { seen.push_back("second"); });
    Connection self;
    self = e.Subscribe([&] {
        seen.push_back("self");
        self.Disconnect();  // a handler removing itself runs to its end
        seen.push_back("self-end");
    });
    e.Invoke();
    EXPECT_THAT(seen, ElementsAre("first", "self", "self-end")) << "one added mid-invoke waits for the next";
    seen.clear();
    e.Invoke();
    EXPECT_THAT(seen, ElementsAre("first", "added"));
}

TEST(EventTest, HandlerMayDestroyTheEvent) {
    auto e = std::make_unique<Event<int>>();
    int calls = 0;
    Connection a = e->Subscribe([&](int) {
        ++calls;
        // Destroys the event while its own handler list is being walked.
        e.reset();
    });
    Connection b = e->Subscribe([&](int) { ++calls; });
    e->Invoke(1);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(calls, 2) << "the rest of the invoke still runs on the kept state";
}

TEST(EventTest, NestedInvokeSeesTheSameHandlers) {
    Event<int> e;
    std::vector<int> seen;
    Connection c = e.Subscribe([&](int depth) {
        seen.push_back(depth);
        // Invokes at depths 0, 1 and 2, then stops.
        if (depth < 2) e.Invoke(depth + 1);
    });
    e.Invoke(0);
    EXPECT_THAT(seen, ElementsAre(0, 1, 2));
}

}  // namespace
