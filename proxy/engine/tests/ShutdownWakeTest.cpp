// Shutting down an engine that has served nothing: serving ends whether the shutdown comes
// before the engine starts or while its accept loop waits, cycle after cycle.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "MIQServer.h"

namespace {

// Each cycle starts and ends a whole engine; an early shutdown fails every cycle when lost.
constexpr int kCycles = 6;

TEST(ShutdownWakeTest, ShutdownEndsServingBeforeAnyRequest) {
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    bool early = cycle % 2 == 0;
    // As a host does when it closes while the engine is still starting.
    if (early) MIQServerShutdown();
    EngineHarness harness;
    ASSERT_TRUE(harness.started());
    if (!early) MIQServerShutdown();
    ASSERT_TRUE(harness.servingEnded());
  }
}

}  // namespace
