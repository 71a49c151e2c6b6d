/*
 * Checks NamedEvent within one process and across processes, where a Helper runs "event-wait" on
 * the same name and reports the outcome as its exit status: 0 when the event was set, 1 when the
 * wait ran out. Tests read the helper's "waiting" line before they set the event, so that it has
 * opened the event by then.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include "IpcTestSupport.h"
#include "NamedEvent.h"

namespace jv {
namespace {

using namespace std::chrono_literals;
using test::Helper;
using NamedEventTest = test::IpcTest;
using Reset = NamedEvent::Reset;

// Tests can share this name because the IpcTest fixture gives each one a fresh data root.
constexpr const char* kDeathEvent = "JvProxyDeathEvent";

TEST_F(NamedEventTest, SetInOneProcessWakesAWaiterInAnother) {
  struct Case {
    Reset reset;
    const char* kind;
    bool staysSet;
  };
  for (Case c : {Case{Reset::Manual, "manual", true}, Case{Reset::Auto, "auto", false}}) {
    SCOPED_TRACE(c.kind);
    NamedEvent event(kDeathEvent, c.reset, false);
    Helper waiter({"event-wait", kDeathEvent, c.kind});
    // The helper prints this just before it waits, so set() may come first; the event stays set
    // until a wait takes it, and the helper still gets through.
    ASSERT_EQ(waiter.readLine(), "waiting");
    event.set();
    EXPECT_EQ(waiter.finish(), 0);
    // A manual event is still set after the helper's wait; an automatic one was used up by it.
    EXPECT_EQ(event.wait(0ms), c.staysSet);
  }
}

TEST_F(NamedEventTest, ManualResetWakesEveryWaiter) {
  NamedEvent event(kDeathEvent, Reset::Manual, false);
  Helper first({"event-wait", kDeathEvent, "manual"});
  Helper second({"event-wait", kDeathEvent, "manual"});
  ASSERT_EQ(first.readLine(), "waiting");
  ASSERT_EQ(second.readLine(), "waiting");
  event.set();
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(second.finish(), 0);
}

TEST_F(NamedEventTest, AutoResetLetsOneWaiterThroughPerSet) {
  NamedEvent event("ServerEvent", Reset::Auto, false);
  Helper first({"event-wait", "ServerEvent", "auto"});
  Helper second({"event-wait", "ServerEvent", "auto"});
  ASSERT_EQ(first.readLine(), "waiting");
  ASSERT_EQ(second.readLine(), "waiting");

  event.set();
  pollfd ends[] = {{first.processFd(), POLLIN, 0}, {second.processFd(), POLLIN, 0}};
  ASSERT_EQ(::poll(ends, 2, 10000), 1) << "one waiter, and one only, goes through";
  Helper& through = ends[0].revents ? first : second;
  Helper& stillWaiting = ends[0].revents ? second : first;
  EXPECT_EQ(through.finish(), 0);

  event.set();
  EXPECT_EQ(stillWaiting.finish(), 0);
  // Had both waiters passed on the first set, the second would still be there for this wait to
  // find.
  EXPECT_FALSE(event.wait(0ms));
}

TEST_F(NamedEventTest, TimedWaitRunsOutUnlessSet) {
  NamedEvent event("ClientEvent", Reset::Manual, false);
  EXPECT_FALSE(event.wait(20ms));
  event.set();
  EXPECT_TRUE(event.wait(20ms));
  event.reset();
  EXPECT_FALSE(event.wait(0ms));
}

// The browser creates the death event and the host opens it: the opener gets the event as
// it is. Once nobody has it, an event left set by an earlier run does not linger.
TEST_F(NamedEventTest, OpenerKeepsKindAndStateUntilNobodyHasIt) {
  {
    NamedEvent browser(kDeathEvent, Reset::Manual, false);
    EXPECT_TRUE(browser.created());
    // Asks for an automatic event that starts set, and gets neither: the existing one keeps its
    // manual kind and unset state.
    NamedEvent host(kDeathEvent, Reset::Auto, true);
    EXPECT_FALSE(host.created());
    EXPECT_FALSE(host.wait(0ms));
    host.set();
    EXPECT_TRUE(browser.wait(0ms));
    EXPECT_TRUE(browser.wait(0ms)) << "still manual reset";
  }
  // Both holders went with the block above, so this makes a new event, and the earlier set() is
  // gone.
  NamedEvent nextRun(kDeathEvent, Reset::Manual, false);
  EXPECT_TRUE(nextRun.created());
  EXPECT_FALSE(nextRun.wait(0ms));
}

TEST_F(NamedEventTest, HolderKilledHardLeavesNoEventBehind) {
  Helper waiter({"event-wait", kDeathEvent, "manual"});
  ASSERT_EQ(waiter.readLine(), "waiting");
  waiter.kill();
  NamedEvent nextRun(kDeathEvent, Reset::Auto, true);
  EXPECT_TRUE(nextRun.created());
}

}  // namespace
}  // namespace jv
