// Listeners and the connections that own them: a connection ends its
// listener whichever of it and the event goes first, a call walks the list
// without copying it, and changes made by listeners during a call follow the
// rule the event's header gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"

namespace {

using engine::Connection;
using engine::Event;

TEST(Event, AConnectionEndsItsListenerWhicheverGoesFirst) {
  std::vector<std::string> calls;
  Event<int> event;
  {
    Connection scoped =
        event.Connect([&](int v) { calls.push_back("scoped " + std::to_string(v)); });
    event.Invoke(1);
  }
  event.Invoke(2);  // the connection went out of scope with its subscriber
  EXPECT_EQ(calls, std::vector<std::string>{"scoped 1"});
  EXPECT_FALSE(event.hasListeners());

  // Moved: the listener goes with the connection; assigned over: the old
  // listener ends.
  calls.clear();
  Connection first = event.Connect([&](int) { calls.push_back("first"); });
  Connection moved = std::move(first);
  EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
  first.Disconnect();               // and ending it touches nothing
  EXPECT_TRUE(moved.connected());
  moved = event.Connect([&](int) { calls.push_back("second"); });
  event.Invoke(3);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_EQ(event.listenerCount(), 1);

  // The event dies first (the network outlives the scene, or the reverse):
  // the connection finds it gone and its end is harmless.
  auto shortLived = std::make_unique<Event<>>();
  Connection outlives = shortLived->Connect([&] { calls.push_back("never"); });
  EXPECT_TRUE(outlives.connected());
  shortLived.reset();
  EXPECT_FALSE(outlives.connected());
  outlives.Disconnect();
  Connection destroyedLater = std::move(outlives);
}

/// Counts the copies made of it, as a listener held by value.
struct CopyCounter {
  int* copies;
  int* calls;
  CopyCounter(int* c, int* n) : copies(c), calls(n) {}
  CopyCounter(const CopyCounter& o) : copies(o.copies), calls(o.calls) { ++*copies; }
  CopyCounter(CopyCounter&&) noexcept = default;
  void operator()() const { ++*calls; }
};

TEST(Event, InvokeCallsTheListenersInPlaceWithoutCopyingThem) {
  int copies = 0, calls = 0;
  Event<> event;
  Connection a = event.Connect(CopyCounter(&copies, &calls));
  event.AddListener(CopyCounter(&copies, &calls));
  const int copiesWhenAdded = copies;
  for (int i = 0; i < 100; ++i) event.Invoke();
  EXPECT_EQ(calls, 200);
  EXPECT_EQ(copies, copiesWhenAdded) << "a call copied the listener list";
}

TEST(Event, ListenersChangingTheListDuringACall) {
  struct Case {
    const char* what;
    // Runs as the first listener; `later` is the connection of the second.
    void (*act)(Event<>& event, Connection& later, Connection& added, std::vector<int>& calls);
    std::vector<int> firstCall;
    std::vector<int> secondCall;
  };
  const Case cases[] = {
      {"one removed by an earlier listener is not called later in the same call",
       [](Event<>&, Connection& later, Connection&, std::vector<int>&) { later.Disconnect(); },
       {1, 3},
       {1, 3}},
      {"one added is called from the next call on, not by the running one",
       [](Event<>& event, Connection&, Connection& added, std::vector<int>& calls) {
         if (!added.connected()) added = event.Connect([&calls] { calls.push_back(4); });
       },
       {1, 2, 3},
       {1, 2, 3, 4}},
      {"removing every listener stops the call after the one that did it",
       [](Event<>& event, Connection&, Connection&, std::vector<int>&) {
         event.RemoveAllListeners();
       },
       {1},
       {}},
      {"a nested call sees the list as it stands",
       [](Event<>& event, Connection& later, Connection&, std::vector<int>&) {
         if (!later.connected()) return;  // only once, from the outer call
         later.Disconnect();
         event.Invoke();
       },
       {1, 1, 3, 3},
       {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Event<> event;
    std::vector<int> calls;
    Connection later, added;
    Connection first = event.Connect([&] {
      calls.push_back(1);
      c.act(event, later, added, calls);
    });
    later = event.Connect([&] { calls.push_back(2); });
    Connection last = event.Connect([&] { calls.push_back(3); });
    event.Invoke();
    EXPECT_EQ(calls, c.firstCall);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, c.secondCall);
  }
}

TEST(Event, AListenerMayEndItselfOrTheEventWhileItRuns) {
  // Its captures stay alive until it returns: the shared state here would
  // be freed under it otherwise (the sanitizers would say so).
  Event<> event;
  int calls = 0;
  Connection self;
  auto state = std::make_shared<std::string>("kept until the call ends");
  self = event.Connect([&self, &calls, state] {
    self.Disconnect();
    ++calls;
    EXPECT_EQ(*state, "kept until the call ends");
  });
  std::weak_ptr<std::string> watch = state;
  state.reset();
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired()) << "the ended listener is released after the call";

  // A listener destroys the event's owner: the call ends with it.
  auto owned = std::make_unique<Event<>>();
  std::vector<int> order;
  Connection ender = owned->Connect([&] {
    order.push_back(1);
    owned.reset();
  });
  Connection after = owned->Connect([&] { order.push_back(2); });
  owned->Invoke();
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_FALSE(after.connected());
}

TEST(Event, TokensStillRemoveListenersAddedForTheEventsLifetime) {
  Event<> event;
  std::vector<int> calls;
  const int a = event.AddListener([&] { calls.push_back(1); });
  int b = 0;
  b = event.AddListener([&] {
    calls.push_back(2);
    event.RemoveListener(b);  // removes itself during the call
  });
  event.Invoke();
  event.RemoveListener(a);
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_FALSE(event.hasListeners());
}

}  // namespace
